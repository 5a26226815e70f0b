// Ref<T>: the one way an object keeps another; weak, nullable, empty once the target is destroyed.
#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    // Reads as nullptr once the target is destroyed.
    T* Get() const { return life_.Alive() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return life_.Alive(); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (!target) {
            life_ = {};
            return;
        }
        const Object* obj;
        if constexpr (std::is_base_of_v<Object, T>)
            obj = static_cast<const Object*>(target);
        else
            obj = dynamic_cast<const Object*>(target);
        life_ = obj ? obj->LifeOf() : detail::LifeHandle{};
        if (!obj) ptr_ = nullptr;
    }

    // Whether something was assigned, alive or not (for "was set but is now gone").
    bool WasAssigned() const { return !life_.Empty(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    detail::LifeHandle life_;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
