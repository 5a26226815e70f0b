/*
 * Adds up the time the player's collider spends in the trigger and raises an event at the limit.
 * Both trigger callbacks pass through IsPlayer, so other colliders neither advance nor reset the
 * timer.
 */
#include "src/game/InsideColliderTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook {

bool InsideColliderTrigger::IsPlayer(engine::Collider& other) {
    // The lookup runs only until it finds a player; without one, no collider counts.
    if (!player && playerLookup) player.Reset(playerLookup(other.Owner()));
    return player && &other.Owner() == &player->Owner();
}

void InsideColliderTrigger::OnTriggerStay(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    timerStuck += engine::Time::DeltaTime();
    if (timerStuck >= playerStuckedMaxTime) {
        // Restarting from zero makes a player who stays inside be reported again, with a limit of
        // 3 at about 3, 6 and 9 seconds.
        timerStuck = 0.f;
        OnPlayerGotStuck.Invoke(&player->GetTransform());
    }
}

void InsideColliderTrigger::OnTriggerExit(engine::Collider& other) {
    if (IsPlayer(other)) timerStuck = 0.f;
}

void InsideColliderTrigger::Describe(engine::Schema<InsideColliderTrigger>& s) {
    s.Field("playerStuckedMaxTime", &InsideColliderTrigger::playerStuckedMaxTime);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::InsideColliderTrigger, "Quenlo.Tillbrook.InsideColliderTrigger",
                     engine::Behaviour)
