// The scene's entry to the level state machines: pause and resume the game by state type
// (Active<PauseState>(), Active<ResumeState>()) and test the current state (IsActive<PauseState>()).
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/Quenlo.Utils/StateMachine/StateMachine.h"

namespace Quenlo::Utils::States {

class StateMachineAnchor : public Quenlo::Utils::Singleton<StateMachineAnchor> {
public:
    std::vector<engine::Ref<StateMachine>> machines;

    // The anchor's machines; empty without an anchor.
    static const std::vector<engine::Ref<StateMachine>>& Machines();

    // Activates the first state of type T of the first machine that has one; false when none has.
    template <class T>
    static bool Active() {
        for (auto& m : Machines()) {
            StateMachine* machine = m.Get();
            if (!machine) continue;
            for (auto& s : machine->States())
                if (auto* state = dynamic_cast<T*>(s.Get())) {
                    state->Active();
                    return true;
                }
        }
        return false;
    }

    // True when a state of type T is current in some anchored machine.
    template <class T>
    static bool IsActive() {
        for (auto& m : Machines()) {
            if (!m.Get()) continue;
            for (auto& s : m->States())
                if (auto* state = dynamic_cast<T*>(s.Get()); state && state->IsActive()) return true;
        }
        return false;
    }

    static void Describe(engine::Schema<StateMachineAnchor>& s);
};

}  // namespace Quenlo::Utils::States
