// The Animator component: plays an AnimatorController on its object. Parameters are written and read by
// name or by name hash; a write to a parameter the controller lacks, or on an animator without a
// controller, is ignored. Advanced on the scaled clock in the frame's animation phase while active and
// enabled; the current state's clip tracks are applied, then its events call registered methods on the
// object's components.
//
// Registered type: "Animator".
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator : public Behaviour {
public:
    Ref<AnimatorController> controller;  // authored
    float speed = 1.f;                   // authored; multiplies every state's speed

    static constexpr int32_t StringToHash(std::string_view name) { return AnimatorHash(name); }

    bool HasController() const { return controller.Get() != nullptr; }
    AnimatorController* Controller() const { return controller.Get(); }
    // Starts over in the new controller's default state with its default values.
    void SetController(AnimatorController* c);

    // The controller's parameters in order (empty without a controller).
    const std::vector<AnimatorParameter>& Parameters() const;
    size_t ParameterCount() const { return Parameters().size(); }
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;
    bool HasParameter(int32_t hash, AnimatorParameterType type) const;
    bool HasParameter(std::string_view name) const;
    bool HasParameter(int32_t hash) const;

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int32_t hash, float value);
    void SetInteger(std::string_view name, int32_t value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int32_t hash, int32_t value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int32_t hash, bool value);
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t hash);

    // 0 / false for a missing parameter.
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int32_t hash) const;
    int32_t GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int32_t GetInteger(int32_t hash) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int32_t hash) const;
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    bool IsTriggerSet(int32_t hash) const;

    // Jumps to a state; an unknown state is reported and ignored.
    void Play(std::string_view stateName, float normalizedTime = 0.f);
    // Empty without a controller or states.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    // Time in the current state over its clip length (grows past 1 as a clip loops or holds its end).
    float CurrentStateNormalizedTime() const;
    float CurrentStateLength() const;

    // One step of `dt` scaled seconds: transitions first, then the state's clock and its events.
    void Advance(double dt);

    static void Describe(Schema<Animator>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        int32_t hash;
        AnimatorParameterType type;
        float f = 0.f;
        int32_t i = 0;
        bool b = false;
    };
    struct ResolvedCondition {
        int slot;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct ResolvedTransition {
        int from;  // -1: any state
        int to;
        bool hasExitTime;
        float exitTime;
        std::vector<ResolvedCondition> conditions;
    };

    // Rebuilds the values and the resolved transitions when the controller changed.
    void EnsureBound() const;
    Slot* FindSlot(int32_t hash, AnimatorParameterType type);
    const Slot* FindSlot(int32_t hash) const;
    bool ConditionsHold(const ResolvedTransition& t) const;
    void Enter(int state, float normalizedTime);
    bool TakeTransition();

    mutable Ref<AnimatorController> bound_;
    mutable bool boundToNothing_ = true;
    // Parameter, state and transition counts when bound: a controller edited in code is bound again.
    mutable std::array<size_t, 3> boundCounts_{};
    mutable std::vector<Slot> slots_;
    mutable std::vector<ResolvedTransition> resolved_;
    mutable int state_ = -1;
    mutable double stateTime_ = 0.0;
    std::set<std::string> reportedEvents_;
    std::set<std::string> reportedTracks_;
};

}  // namespace engine
