// Test fixture for the store simulation: a market scene with its tuning asset, scene singletons built on
// demand, shelves at chosen fills, and handlers on class-wide events that end with the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/GlobalParameters.h"
#include "src/game/Singletons/SceneParameters.h"

namespace markettest {

class MarketTest : public engine::testing::RuntimeTest {
protected:
    MarketTest() {
        rt().CreateScene("Market");
        tuning = rt().CreateAsset<Quenlo::Tillbrook::Singletons::GlobalParameters>("Tuning");
        rt().CreateObject("SceneParameters")
            .AddComponent<Quenlo::Tillbrook::Singletons::SceneParameters>()
            ->sceneParameters.Reset(tuning);
    }
    ~MarketTest() override {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    }

    // A scene singleton on an object of its own.
    template <class T>
    T& Add(const std::string& name) {
        return *rt().CreateObject(name).AddComponent<T>();
    }

    // A shelf of `places` holding `units` of `product`, registered with the shelves manager.
    Quenlo::Tillbrook::Shelves::Shelf& AddShelf(Quenlo::Bank::Resource* product, int32_t places, int32_t units) {
        auto& object = rt().CreateObject("Shelf");
        object.SetActive(false);
        auto* stock = AddStock(object, product, places, units);
        auto* shelf = object.AddComponent<Quenlo::Tillbrook::Shelves::Shelf>();
        shelf->inventory.Reset(stock);
        object.SetActive(true);
        return *shelf;
    }

    // A one-slot inventory of `units` of `places`.
    Quenlo::Bank::Inventory* AddStock(engine::SceneObject& object, Quenlo::Bank::Resource* product, int32_t places,
                                      int32_t units) {
        auto* stock = object.AddComponent<Quenlo::Bank::Inventory>();
        Quenlo::Bank::Slot slot;
        slot.resource.Reset(product);
        slot.maxAmount = places;
        slot.amount = units;
        stock->slots.push_back(slot);
        return stock;
    }

    Quenlo::Bank::Resource* Product(const std::string& name) { return rt().CreateAsset<Quenlo::Bank::Resource>(name); }

    // The level state machine with its resume and pause states, anchored in the scene.
    void MakeLevelStates() {
        using namespace Quenlo::Levels;
        using Quenlo::Utils::States::State;
        auto* machine = rt().CreateAsset<Quenlo::Utils::States::StateMachine>("Levels");
        for (State* state : {static_cast<State*>(rt().CreateAsset<ResumeState>("Resume")),
                             static_cast<State*>(rt().CreateAsset<PauseState>("Pause"))}) {
            state->machine = machine;
            machine->states.emplace_back(state);
        }
        Add<Quenlo::Utils::States::StateMachineAnchor>("Anchor").machines.emplace_back(machine);
    }

    template <class... Args, class F>
    void On(engine::Event<Args...>& event, F&& handler) {
        engine::EventToken token =
            event.Add(typename engine::Event<Args...>::Handler(std::forward<F>(handler))).Release();
        undo.push_back([&event, token] { event.Remove(token); });
    }

    Quenlo::Tillbrook::Singletons::GlobalParameters* tuning = nullptr;
    std::vector<std::function<void()>> undo;
};

}  // namespace markettest
