/*
 * Keeps the current state of a machine and changes it in a fixed order: change events, Exit of the
 * old state, the switch, Enter of the new one. SetCurrent only raises the events and stores the
 * value.
 */
#include "src/Quenlo.Utils/StateMachine/StateMachine.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils::States {

// Empty list entries are skipped, and the default found is stored, so later calls return it
// without searching.
State* StateMachine::Current() {
    if (!current.Get()) {
        for (auto& s : states)
            if (State* first = s.Get()) {
                current.Reset(first);
                break;
            }
    }
    return current.Get();
}

void StateMachine::SetCurrent(State* value) {
    State* previous = Current();
    // The events come before the store, so a handler that asks for Current still gets the previous
    // state.
    OnStateChanged.Invoke(previous, value);
    OnAnyStateChanged.Invoke(previous, value);
    current.Reset(value);
}

void StateMachine::Active(State* state) {
    if (!engine::IsValid(state)) {
        engine::Log::Error("State machine '{}': cannot change to an empty state", Name());
        return;
    }
    State* previous = Current();
    OnAnyStateChanged.Invoke(previous, state);
    OnStateChanged.Invoke(previous, state);
    // A handler above may have changed state already; leave whatever is current now.
    if (State* leaving = Current()) leaving->Exit();
    current.Reset(state);
    state->Enter();
}

void StateMachine::Describe(engine::Schema<StateMachine>& s) {
    s.Field("current", &StateMachine::current).Field("states", &StateMachine::states);
}

}  // namespace Quenlo::Utils::States

ENGINE_REGISTER_TYPE(Quenlo::Utils::States::StateMachine, "Quenlo.Utils.States.StateMachine", engine::DataAsset)
