/*
 * Asks for the next market when a collider tagged Player enters the volume. With a MapManager in
 * the scene the request goes through it, which refuses repeats; without one, a flag kept here
 * does. The trigger's own changer is used either way, and without it nothing happens.
 */
#include "src/game/Maps/TriggerToNextMarket.h"

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/physics/Colliders.h"
#include "src/game/Maps/MapManager.h"

namespace Quenlo::Market::Maps {

void TriggerToNextMarket::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto* changer = levelSceneLoader.Get();
    if (!changer) return;
    // The map's director keeps the one load of this visit, also against its own final load.
    if (auto* map = GetRuntime().FindFirstObjectOfType<MapManager>()) {
        map->LoadNextMarket(*changer);
    } else if (!loadRequested) {
        // Set before the load starts, so a re-entry during it is already refused.
        loadRequested = true;
        changer->LoadLevel();
    }
}

void TriggerToNextMarket::Describe(engine::Schema<TriggerToNextMarket>& s) {
    s.Field("levelSceneLoader", &TriggerToNextMarket::levelSceneLoader);
}

}  // namespace Quenlo::Market::Maps

ENGINE_REGISTER_TYPE(Quenlo::Market::Maps::TriggerToNextMarket, "Quenlo.Market.Maps.TriggerToNextMarket",
                     engine::Behaviour)
