/*
 * Gives each object its id and liveness record.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), life_(new detail::Life{}) {}

Object::Object(std::string name) : Object() { name_ = std::move(name); }

Object::~Object() {
    life_->alive = false;
    // Handles still held keep the record; the last one frees it.
    if (--life_->refs == 0) delete life_;
}

}  // namespace engine
