// Reports a player who has stayed inside this trigger volume for too long (a room built around them), so
// that a handler can move them out. Expansions below the player use it, so the player's library tells it how
// to recognise the player.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"

namespace Quenlo::Tillbrook {

class InsideColliderTrigger : public engine::Behaviour {
public:
    float playerStuckedMaxTime = 3.f;
    float timerStuck = 0.f;
    // The first player met (its PlayerManager), kept for the component's life.
    engine::Ref<engine::Component> player;

    engine::Event<engine::Transform*> OnPlayerGotStuck;

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The player's root component on an object, none when the object is no player.
    using PlayerLookup = engine::Component* (*)(const engine::SceneObject& object);
    static void SetPlayerLookup(PlayerLookup lookup) { playerLookup = lookup; }

    static void Describe(engine::Schema<InsideColliderTrigger>& s);

private:
    bool IsPlayer(engine::Collider& other);

    static inline PlayerLookup playerLookup = nullptr;
};

}  // namespace Quenlo::Tillbrook
