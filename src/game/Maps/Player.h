// The avatar of the travel map, moved along the journey's spline, and its animated view: it swims wherever
// the navigation mesh has no land near it, and walks while its follower moves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/spline/SplineFollower.h"
#include "src/game/AnimatorVisualBase.h"

namespace Quenlo::Market::Maps {

class Player : public engine::Behaviour {
public:
    using StateChangedEvent = engine::Event<bool, bool>;  // last state, new state

    engine::Ref<engine::SplineFollower> controller;
    bool IsSwiming = false;
    bool IsWalk = false;

    StateChangedEvent OnChangedSwimState;
    StateChangedEvent OnChangedWalkState;

    engine::SplineFollower* Controller() const { return controller.Get(); }

    static void Describe(engine::Schema<Player>& s);

protected:
    void Update() override;
};

class PlayerVisual : public Quenlo::Tillbrook::AnimatorVisualBase {
public:
    engine::Ref<Player> player;
    engine::Vec3 offsetPositionOnSwim{0.f, -1.5f, 0.f};

    void ChangeSwimState(bool lastState, bool newState);
    void ChangeWalkState(bool lastState, bool newState);

    static void Describe(engine::Schema<PlayerVisual>& s);

protected:
    void Activate() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Ref<Player> subscribed_;
};

}  // namespace Quenlo::Market::Maps
