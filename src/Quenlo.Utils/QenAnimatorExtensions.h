// Animator parameter helpers for components that drive parameters only some controllers have.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/animation/Animator.h"

namespace QenAnimatorExtensions {

// False for a missing animator; else whether its controller has a parameter of that name (or name hash).
inline bool HasParameter(const engine::Animator* animator, std::string_view paramName) {
    return animator && animator->HasParameter(paramName);
}
inline bool HasParameter(const engine::Animator* animator, int32_t paramNameHash) {
    return animator && animator->HasParameter(paramNameHash);
}

// Each sets the parameter only when it exists and returns whether it does; without a value it is a trigger.
inline bool SafeSetParameter(engine::Animator* animator, int32_t hash) {
    if (!HasParameter(animator, hash)) return false;
    animator->SetTrigger(hash);
    return true;
}
inline bool SafeSetParameter(engine::Animator* animator, int32_t hash, bool value) {
    if (!HasParameter(animator, hash)) return false;
    animator->SetBool(hash, value);
    return true;
}
inline bool SafeSetParameter(engine::Animator* animator, int32_t hash, int32_t value) {
    if (!HasParameter(animator, hash)) return false;
    animator->SetInteger(hash, value);
    return true;
}
inline bool SafeSetParameter(engine::Animator* animator, int32_t hash, float value) {
    if (!HasParameter(animator, hash)) return false;
    animator->SetFloat(hash, value);
    return true;
}

}  // namespace QenAnimatorExtensions
