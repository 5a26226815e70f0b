/*
 * Connects a state asset to its machine: Active and IsActive delegate to the machine, which calls
 * back Enter and Exit to notify listeners and run the subclass hooks.
 */
#include "src/Quenlo.Utils/StateMachine/State.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/StateMachine/StateMachine.h"

namespace Quenlo::Utils::States {

bool State::IsActive() const {
    StateMachine* m = machine.Get();
    return m && m->IsActive(this);
}

void State::Active() {
    StateMachine* m = machine.Get();
    if (!m) {
        engine::Log::Error("State '{}' has no state machine; it cannot become active", Name());
        return;
    }
    m->Active(this);
}

void State::Initialize(StateMachine* stateMachine) { machine.Reset(stateMachine); }

// Listeners run before OnEnter, so they see the state before its own entry work. The machine has
// already made it current.
void State::Enter() {
    OnEnterAnyEvent.Invoke(this);
    OnEnterEvent.Invoke();
    OnEnterEditorEvent.Invoke();
    OnEnter();
}

// Same order as Enter; the machine still reports this state as current here, because it switches
// only after Exit returns.
void State::Exit() {
    OnExitAnyEvent.Invoke(this);
    OnExitEvent.Invoke();
    OnExitEditorEvent.Invoke();
    OnExit();
}

void State::Describe(engine::Schema<State>& s) {
    s.Field("machine", &State::machine)
        .Field("OnEnterEditorEvent", &State::OnEnterEditorEvent)
        .Field("OnExitEditorEvent", &State::OnExitEditorEvent);
    s.Method("Active", &State::Active);
}

}  // namespace Quenlo::Utils::States

ENGINE_REGISTER_TYPE(Quenlo::Utils::States::State, "Quenlo.Utils.States.State", engine::DataAsset)
