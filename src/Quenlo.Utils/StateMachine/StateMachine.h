// A level state machine: a data asset listing its states, the first being the default, with the current
// state kept for the whole run.
#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/StateMachine/State.h"

namespace Quenlo::Utils::States {

// previous, next
using LevelStateEvent = engine::Event<State*, State*>;

class StateMachine : public engine::DataAsset {
public:
    // The authored value is the starting state of a run; empty means the first listed state.
    engine::Ref<State> current;
    std::vector<engine::Ref<State>> states;

    static inline LevelStateEvent OnAnyStateChanged;
    LevelStateEvent OnStateChanged;

    const std::vector<engine::Ref<State>>& States() const { return states; }

    // Falls back to the first listed state (without entering it) while none is set.
    State* Current();
    // Stores the state without leaving or entering anything; raises the per-machine event first.
    void SetCurrent(State* value);

    // Leaves the current state and enters `state`, also when it is already current. An empty state is
    // refused with an error and changes nothing.
    void Active(State* state);
    bool IsActive(const State* state) { return state && Current() == state; }

    template <class T>
    T* GetState() const {
        for (auto& s : states)
            if (auto* t = dynamic_cast<T*>(s.Get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetState(T*& state) const {
        state = GetState<T>();
        return state != nullptr;
    }
    template <class T>
    bool Active() {
        T* state = GetState<T>();
        if (!state) return false;
        Active(state);
        return true;
    }
    template <class T>
    bool IsActive() {
        return dynamic_cast<T*>(Current()) != nullptr;
    }

    static void Describe(engine::Schema<StateMachine>& s);
};

}  // namespace Quenlo::Utils::States
