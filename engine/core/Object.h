// Base of everything content or code can reference, and the liveness record that Ref<T> reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

namespace detail {
// Shared by an object and every Ref to it; outlives the object so a Ref can tell it is gone.
struct Life {
    uint32_t refs = 1;
    bool alive = true;
};

class LifeHandle {
public:
    LifeHandle() = default;
    explicit LifeHandle(Life* life) : life_(life) {
        if (life_) ++life_->refs;
    }
    LifeHandle(const LifeHandle& o) : LifeHandle(o.life_) {}
    LifeHandle(LifeHandle&& o) noexcept : life_(std::exchange(o.life_, nullptr)) {}
    LifeHandle& operator=(const LifeHandle& o) {
        if (o.life_) ++o.life_->refs;
        Release();
        life_ = o.life_;
        return *this;
    }
    LifeHandle& operator=(LifeHandle&& o) noexcept {
        if (this != &o) {
            Release();
            life_ = std::exchange(o.life_, nullptr);
        }
        return *this;
    }
    ~LifeHandle() { Release(); }

    bool Alive() const { return life_ && life_->alive; }
    bool Empty() const { return life_ == nullptr; }
    const Life* Raw() const { return life_; }

private:
    void Release() {
        if (life_ && --life_->refs == 0) delete life_;
        life_ = nullptr;
    }
    Life* life_ = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique for the run, never reused.
    int64_t InstanceId() const { return instanceId_; }
    bool IsAlive() const { return life_->alive; }

    // The content id this object was loaded from (empty for objects made in code).
    const std::string& ContentId() const { return contentId_; }
    void SetContentId(std::string id) { contentId_ = std::move(id); }

    detail::LifeHandle LifeOf() const { return detail::LifeHandle(life_); }

protected:
    friend class Runtime;
    // Called by the owner when the object stops existing for the game; the memory may live on a little.
    void MarkDead() { life_->alive = false; }

private:
    std::string name_;
    std::string contentId_;
    int64_t instanceId_;
    detail::Life* life_;
};

// True when the pointer is set and its object is still alive: a destroyed object counts as absent.
inline bool IsValid(const Object* o) { return o && o->IsAlive(); }

}  // namespace engine
