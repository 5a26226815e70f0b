#include "engine/core/Component.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/HierarchyVersion.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
uint32_t NextLookupTypeId() {
    static uint32_t next = 0;
    return next++;
}

ComponentClass& ClassOf(const Component& c) {
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
    auto& k = classes[std::type_index(typeid(c))];
    if (!k) k = std::make_unique<ComponentClass>();
    return *k;
}
}  // namespace detail

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Runtime& Component::GetRuntime() const { return owner_->GetRuntime(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    detail::TouchHierarchy();
    // Not yet on an object: the flag is all there is until it is added.
    SceneObject* o = owner_;
    if (!o || !o->IsLive() || !o->ActiveInHierarchy() || IsDestroying()) return;
    auto& rt = GetRuntime();
    if (enabled)
        rt.EnableBehaviour(*this);
    else
        rt.DisableBehaviour(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy() && !IsDestroying();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!Owner().ActiveInHierarchy() || Owner().IsDestroying() || IsDestroying()) {
        Log::Warning("Routine couldn't be started because the object '{}' is inactive", Owner().Name());
        return {};
    }
    return GetRuntime().Routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    if (!handle) return;
    GetRuntime().Routines().Stop(handle);
    handle = {};
}

void Behaviour::StopAllRoutines() { GetRuntime().Routines().StopAll(this); }

void Behaviour::LeavePhase(int phase) {
    unusedPhases_ |= static_cast<uint8_t>(1u << phase);
    if (owner_) GetRuntime().RemoveFromPhase(*this, phase);
}

}  // namespace engine
