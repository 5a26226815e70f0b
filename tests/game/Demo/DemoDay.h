// The demo market's day as a person plays it, one step at a time, shared by the day's test and its crash
// test: carry a box of each product to its shelves, boost the exotic shelf from its world-space button,
// open with the floor button, serve at the counter until the Open phase ends, collect the takings and buy
// an expansion. Each step says whether it got there.
#pragma once

#include <algorithm>
#include <string>

#include "ScriptedPlayer.h"
#include "engine/core/Runtime.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Interactables/BoxSpawnArea.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Market/ToggleMarketPhaseButton.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Shelves/BoostShelfRvButton.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/Shelves/ShelfInteractionArea.h"
#include "src/game/Shelves/ShelfVisual.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace markettest {

class DemoDay {
public:
    using Shelf = Quenlo::Tillbrook::Shelves::Shelf;

    DemoDay(engine::Runtime& rt, ScriptedPlayer& player) : rt_(rt), player_(player) {}

    Quenlo::Tillbrook::Cashier::CashierBehavior* Counter() const {
        auto counters = rt_.FindObjectsOfType<Quenlo::Tillbrook::Cashier::CashierBehavior>();
        return counters.empty() ? nullptr : counters.front();
    }
    Quenlo::Tillbrook::Shelves::ShelfBoost* Boost() const {
        return rt_.FindFirstObjectOfType<Quenlo::Tillbrook::Shelves::ShelfBoost>();
    }
    Quenlo::Tillbrook::Interactables::ExpansionBuyable* Expansion(const std::string& objectName) const {
        for (auto* expansion : rt_.FindObjectsOfType<Quenlo::Tillbrook::Interactables::ExpansionBuyable>(true))
            if (expansion->Owner().Name() == objectName) return expansion;
        return nullptr;
    }

    // For each stock area: walk up to one of its boxes until the avatar holds it, then to each shelf of
    // that product until it is full or the hand is empty, with as many boxes as that takes.
    bool StockShelves() {
        auto* grab = player_.Avatar()
                         ? player_.Avatar()->GetComponentInChildren<Quenlo::Tillbrook::Player::PlayerGrab>()
                         : nullptr;
        if (!grab) return false;
        for (auto* area : rt_.FindObjectsOfType<Quenlo::Tillbrook::Interactables::BoxSpawnArea>()) {
            std::vector<Shelf*> shelves;
            for (auto* shelf : rt_.FindObjectsOfType<Shelf>())
                if (!shelf->IsExotic() && std::any_of(area->resources.begin(), area->resources.end(),
                                                      [shelf](auto& r) { return r.Get() == shelf->Product(); }))
                    shelves.push_back(shelf);
            auto allFull = [&shelves] {
                return std::all_of(shelves.begin(), shelves.end(), [](Shelf* s) { return s->Inventory()->IsFull(); });
            };
            // A box may hold less than the shelves lack: then the next box goes on where it ran out.
            for (int boxes = 0; boxes < 4 && !allFull(); ++boxes) {
                // Boxes riding a covered belt are hidden until they come out at its end.
                if (!player_.StandUntil([this, area] { return NearestBox(*area) != nullptr; }, 15.f)) return false;
                if (!TakeBox(*area, *grab)) return false;
                for (auto* shelf : shelves)
                    if (!shelf->Inventory()->IsFull() &&
                        (!player_.WalkTo(NearestSpot(*shelf), 0.3f) ||
                         !player_.StandUntil(
                             [shelf, grab] { return shelf->Inventory()->IsFull() || grab->HandIsEmpty(); }, 10.f)))
                        return false;
                if (!player_.StandUntil([grab] { return grab->HandIsEmpty(); }, 5.f)) return false;
            }
            if (!allFull()) return false;
        }
        return true;
    }

    // Steps in front of the exotic shelf, taps the boost button that shows there and waits for the shelf
    // to fill.
    bool BoostExoticShelf() {
        auto* boost = Boost();
        auto* button =
            boost ? boost->Owner().GetComponentInChildren<Quenlo::Tillbrook::Shelves::BoostShelfRvButton>() : nullptr;
        auto* indicator = button && button->IndicatorSpawn() ? button->IndicatorSpawn()->Indicator() : nullptr;
        if (!indicator || !boost->boostShelfTrigger) return false;
        if (!player_.WalkTo(boost->boostShelfTrigger->Owner().GetTransform().Position(), 0.5f) ||
            !player_.StandUntil([indicator] { return indicator->Owner().ActiveInHierarchy(); }, 5.f))
            return false;
        player_.Tap(*indicator);
        auto* shelf = boost->Owner().GetComponent<Shelf>();
        return shelf && player_.StandUntil([shelf] { return shelf->Inventory()->IsFull(); }, 20.f);
    }

    bool OpenWithFloorButton() {
        using Quenlo::Tillbrook::Singletons::EMarketPhase;
        using Quenlo::Tillbrook::Singletons::MarketPhaseManager;
        auto* button = rt_.FindFirstObjectOfType<Quenlo::Tillbrook::ToggleMarketPhaseButton>();
        return button && player_.WalkTo(button->Owner().GetTransform().Position(), 0.3f) &&
               player_.StandUntil([] { return MarketPhaseManager::IsInPhase(EMarketPhase::Open); }, 2.f);
    }

    bool ServeUntilClosed() {
        using Quenlo::Tillbrook::Singletons::EMarketPhase;
        using Quenlo::Tillbrook::Singletons::MarketPhaseManager;
        auto* counter = Counter();
        return counter && counter->cashierTrigger && player_.WalkToStation(counter->cashierTrigger->Owner()) &&
               player_.StandUntil([] { return !MarketPhaseManager::IsInPhase(EMarketPhase::Open); }, 600.f);
    }

    // Stands on the counter's money pile until it is empty.
    bool CollectPile() {
        auto* counter = Counter();
        auto* pile = counter ? counter->inventory.Get() : nullptr;
        return pile && player_.WalkTo(pile->Owner().GetTransform().Position(), 0.3f) &&
               player_.StandUntil([pile] { return pile->IsEmpty(); }, 60.f);
    }

    // Stands on the expansion's buy area until it is paid, then steps off and lets it build.
    bool BuyExpansion(const std::string& objectName) {
        auto* expansion = Expansion(objectName);
        if (!expansion || !player_.WalkTo(expansion->Owner().GetTransform().Position(), 0.3f) ||
            !player_.StandUntil([expansion] { return expansion->CostRemaining() <= 0; }, 30.f))
            return false;
        player_.WalkTo(player_.Position() + engine::Vec3(3, 0, 0), 0.5f, 5.f);
        player_.StandUntil([] { return false; }, 2.f);
        return true;
    }

private:
    // Walks up to the nearest box until the avatar holds it; where a box cannot be reached (others stand in
    // front of it), steps back and tries again, as a person would.
    bool TakeBox(Quenlo::Tillbrook::Interactables::BoxSpawnArea& area, Quenlo::Tillbrook::Player::PlayerGrab& grab) {
        auto holding = [&grab] { return grab.HasAnItemInHand(); };
        for (int attempt = 0; attempt < 6; ++attempt) {
            // Boxes are loose bodies: stopping short lets the grab reach without the avatar shoving the box off.
            for (const float radius : {0.9f, 0.6f}) {
                auto* box = NearestBox(area);
                if (!box) return false;
                if (player_.WalkTo(box->Owner().GetTransform().Position(), radius) && player_.StandUntil(holding, 2.f))
                    return true;
            }
            player_.WalkTo(player_.Position() + engine::Vec3(attempt % 2 == 0 ? 2.f : -2.f, 0, -2.f), 0.5f, 5.f);
        }
        return false;
    }
    // The box a person would take: the nearest one (the earliest spawned may stand behind newer ones).
    Quenlo::Tillbrook::Interactables::BoxBehavior* NearestBox(
        Quenlo::Tillbrook::Interactables::BoxSpawnArea& area) const {
        Quenlo::Tillbrook::Interactables::BoxBehavior* best = nullptr;
        float bestDistance = 1e30f;
        for (auto& ref : area.BoxesSpawned())
            if (auto* box = ref.Get(); box && box->Owner().ActiveInHierarchy()) {
                const float d = glm::length(box->Owner().GetTransform().Position() - player_.Position());
                if (d < bestDistance) bestDistance = d, best = box;
            }
        return best;
    }
    engine::Vec3 NearestSpot(const Shelf& shelf) const {
        engine::Vec3 best = shelf.Owner().GetTransform().Position();
        float bestDistance = 1e30f;
        if (auto* visual = shelf.Visual())
            for (auto& area : visual->InteractionAreas())
                if (area && area->Owner().ActiveInHierarchy()) {
                    const engine::Vec3 at = area->Owner().GetTransform().Position();
                    const float d = glm::length(at - player_.Position());
                    if (d < bestDistance) bestDistance = d, best = at;
                }
        return best;
    }

    engine::Runtime& rt_;
    ScriptedPlayer& player_;
};

}  // namespace markettest
