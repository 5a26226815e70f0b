/*
 * Sends the token to the target while its first child either has an animator flag switched on or
 * hops along the curve. StartMovement starts the routines; when the move ends, its completion step
 * runs the callback and deactivates the owner, and OnDisable then destroys this component.
 */
#include "src/Quenlo.Bank/ArcMovement.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "src/Quenlo.Utils/Routines/GenericRoutines.h"

namespace Quenlo::Bank {

void ArcMovement::StartMovement(const engine::Vec3& origin, const engine::AnimationCurve& curve,
                                engine::Transform* target, const engine::Vec3& offset, float duration,
                                std::function<void()> callback, const std::string& animationBool) {
    auto& token = GetTransform();
    token.SetPosition(origin);
    // Held as a reference because the callback may destroy the object before it can be
    // deactivated.
    engine::Ref<engine::SceneObject> owner(&Owner());
    StartRoutine(Quenlo::Utils::GenericRoutines::MoveToRoutine(&token, duration, target, offset,
                                                               [callback = std::move(callback), owner] {
                                                                   if (callback) callback();
                                                                   if (auto* o = owner.Get()) o->SetActive(false);
                                                               }));
    if (token.ChildCount() == 0) return;
    engine::Transform& child = *token.Child(0);
    auto* animator = child.Owner().GetComponent<engine::Animator>();
    if (animator && !animationBool.empty()) {
        animator->SetBool(animationBool, true);
        return;
    }
    curve_ = curve;
    // World up in the token's local space, which the child moves in: a token turned upside down
    // gives (0, -1, 0), so the child still hops upward.
    const engine::Vec3 up = token.InverseTransformDirection(engine::Vec3(0.f, 1.f, 0.f));
    StartRoutine(Quenlo::Utils::GenericRoutines::LocalMoveRoutine(&child, up, duration, curve_, nullptr));
}

void ArcMovement::OnDisable() { engine::Runtime::Current().Destroy(this); }

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::ArcMovement, "Quenlo.Bank.ArcMovement", engine::Behaviour)
