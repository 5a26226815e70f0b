/*
 * Shows or hides a market's model and entry trigger, and turns the market's door and spawn events
 * into animator triggers. MarketVisual finds its MarketMap among its parents in SetUp, adds its
 * handlers in Activate and takes them off in OnDisable. A call such as OpenDoor on the market
 * therefore plays through the view only while the view is subscribed.
 */
#include "src/game/Maps/MarketMap.h"

#include "engine/core/Types.h"

namespace Quenlo::Market::Maps {

void MarketMap::Construct() {
    if (auto* o = visual.Get()) o->SetActive(true);
}

void MarketMap::Hide() {
    if (auto* o = visual.Get()) o->SetActive(false);
}

void MarketMap::SetActiveTrigger(bool active) {
    if (auto* o = trigger.Get()) o->SetActive(active);
}

void MarketMap::Describe(engine::Schema<MarketMap>& s) {
    s.Field("frontPosition", &MarketMap::frontPosition)
        .Field("trigger", &MarketMap::trigger)
        .Field("visual", &MarketMap::visual);
    s.Method("Construct", &MarketMap::Construct)
        .Method("Hide", &MarketMap::Hide)
        .Method("OpenDoor", &MarketMap::OpenDoor)
        .Method("CloseDoor", &MarketMap::CloseDoor)
        .Method("Spawn", &MarketMap::Spawn);
}

void MarketVisual::SetUp() {
    AnimatorVisualBase::SetUp();
    marketMap.Reset(GetComponentInParent<MarketMap>());
}

void MarketVisual::Activate() {
    AnimatorVisualBase::Activate();
    // The map subscribed to is kept apart from marketMap, so OnDisable removes the handlers from
    // the same object even if marketMap has changed in between.
    subscribed_ = marketMap;
    if (auto* map = subscribed_.Get()) {
        map->OnOpenDoor.Add(this, &MarketVisual::Open);
        map->OnCloseDoor.Add(this, &MarketVisual::Close);
        map->OnSpawn.Add(this, &MarketVisual::Spawn);
    }
}

void MarketVisual::OnDisable() {
    if (auto* map = subscribed_.Get()) {
        map->OnOpenDoor.Remove(this, &MarketVisual::Open);
        map->OnCloseDoor.Remove(this, &MarketVisual::Close);
        map->OnSpawn.Remove(this, &MarketVisual::Spawn);
    }
    // Cleared so that a second disable without an Activate in between finds nothing to remove.
    subscribed_.Reset(nullptr);
}

void MarketVisual::Open() {
    if (auto* a = Animator()) a->SetTrigger(OpenHash);
}

void MarketVisual::Close() {
    if (auto* a = Animator()) a->SetTrigger(CloseHash);
}

void MarketVisual::Spawn() {
    if (auto* a = Animator()) a->SetTrigger(SpawnHash);
}

}  // namespace Quenlo::Market::Maps

ENGINE_REGISTER_TYPE(Quenlo::Market::Maps::MarketMap, "Quenlo.Market.Maps.MarketMap", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Market::Maps::MarketVisual, "Quenlo.Market.Maps.MarketVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
