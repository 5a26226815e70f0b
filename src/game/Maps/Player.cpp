/*
 * Works out each frame whether the avatar swims or walks and raises an event when either state
 * flips. PlayerVisual turns those events into animator flags and a shifted model, and also copies
 * the follower's speed to the animator every frame. Both states start false and no event announces
 * that, so the view first hears of a state when it becomes true.
 */
#include "src/game/Maps/Player.h"

#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/navigation/NavMesh.h"

namespace Quenlo::Market::Maps {

void Player::Update() {
    const bool swimming = !engine::NavMesh::SamplePosition(GetTransform().Position(), 1.f).has_value();
    if (swimming != IsSwiming) {
        const bool old = IsSwiming;
        // The event goes out before the field changes: a handler that reads IsSwiming still sees
        // the old value and has to use the second argument.
        OnChangedSwimState.Invoke(old, swimming);
        IsSwiming = swimming;
    }
    auto* follower = controller.Get();
    // Without a follower the avatar counts as standing; a speed of exactly 0.1 does too.
    const bool walking = follower && follower->speed > 0.1f;
    if (walking != IsWalk) {
        const bool old = IsWalk;
        OnChangedWalkState.Invoke(old, walking);
        IsWalk = walking;
    }
}

void Player::Describe(engine::Schema<Player>& s) { s.Field("controller", &Player::controller); }

void PlayerVisual::Activate() {
    AnimatorVisualBase::Activate();
    subscribed_ = player;
    if (auto* p = subscribed_.Get()) {
        p->OnChangedSwimState.Add(this, &PlayerVisual::ChangeSwimState);
        p->OnChangedWalkState.Add(this, &PlayerVisual::ChangeWalkState);
    }
}

void PlayerVisual::OnDisable() {
    if (auto* p = subscribed_.Get()) {
        p->OnChangedSwimState.Remove(this, &PlayerVisual::ChangeSwimState);
        p->OnChangedWalkState.Remove(this, &PlayerVisual::ChangeWalkState);
    }
    subscribed_.Reset(nullptr);
}

void PlayerVisual::ChangeSwimState(bool, bool newState) {
    if (auto* a = Animator()) a->SetBool(SwimHash, newState);
    // Leaving the water puts the model at local zero, not back where it was, so its resting place
    // must be its parent's origin.
    GetTransform().SetLocalPosition(newState ? offsetPositionOnSwim : engine::Vec3(0.f));
}

void PlayerVisual::ChangeWalkState(bool, bool newState) {
    if (auto* a = Animator()) a->SetBool(WalkHash, newState);
}

void PlayerVisual::Update() {
    auto* p = player.Get();
    auto* follower = p ? p->Controller() : nullptr;
    if (auto* a = Animator(); a && follower) a->SetFloat(MoveSpeed, follower->speed);
}

void PlayerVisual::Describe(engine::Schema<PlayerVisual>& s) {
    s.Field("player", &PlayerVisual::player).Field("offsetPositionOnSwim", &PlayerVisual::offsetPositionOnSwim);
}

}  // namespace Quenlo::Market::Maps

ENGINE_REGISTER_TYPE(Quenlo::Market::Maps::Player, "Quenlo.Market.Maps.Player", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Market::Maps::PlayerVisual, "Quenlo.Market.Maps.PlayerVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
