// Reports a player who has stayed inside this trigger volume for too long (a room built around them), so
// that a handler can move them out.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/game/Player/PlayerManager.h"

namespace Quenlo::Tillbrook {

class InsideColliderTrigger : public engine::Behaviour {
public:
    float playerStuckedMaxTime = 3.f;
    float timerStuck = 0.f;
    // The first player met, kept for the component's life.
    engine::Ref<Player::PlayerManager> player;

    engine::Event<engine::Transform*> OnPlayerGotStuck;

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::Schema<InsideColliderTrigger>& s);

private:
    bool IsPlayer(engine::Collider& other);
};

}  // namespace Quenlo::Tillbrook
