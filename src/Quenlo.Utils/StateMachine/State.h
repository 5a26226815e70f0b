// A state of a level state machine: a data asset entered and left by its machine, with its notifications in
// three layers (class-wide, instance, editor-wired).
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils::States {

class StateMachine;

class IState {
public:
    virtual ~IState() = default;
    virtual bool IsActive() const = 0;
    virtual void Active() = 0;
};

class State : public engine::DataAsset, public IState {
public:
    engine::Ref<StateMachine> machine;

    static inline engine::Event<State*> OnEnterAnyEvent;
    static inline engine::Event<State*> OnExitAnyEvent;
    engine::Event<> OnEnterEvent;
    engine::Event<> OnExitEvent;
    engine::AuthoredEvent<> OnEnterEditorEvent;
    engine::AuthoredEvent<> OnExitEditorEvent;

    // Whether this is its machine's current state; false for a state without a machine.
    bool IsActive() const override;
    // Makes this state current on its machine; a state without a machine logs an error and does nothing.
    void Active() override;

    StateMachine* Machine() const { return machine.Get(); }
    void Initialize(StateMachine* stateMachine);

    // Run by the machine only.
    void Enter();
    void Exit();

    static void Describe(engine::Schema<State>& s);

protected:
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
};

}  // namespace Quenlo::Utils::States
