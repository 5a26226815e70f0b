/*
 * Lists the authored fields of the controller asset and its parts, finds parameters and states by
 * name, and reports inconsistent data after loading. The check only logs and leaves the data as it
 * is. The Animator applies the same rules when it binds, dropping the transitions reported here
 * and using the first of two duplicates. A rule changed in one place has to change in the other,
 * or the messages no longer match what plays.
 */
#include "engine/animation/AnimatorController.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace engine {

void AnimatorParameter::Describe(Schema<AnimatorParameter>& s) {
    s.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorCondition::Describe(Schema<AnimatorCondition>& s) {
    s.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::Describe(Schema<AnimatorTransition>& s) {
    s.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime);
}

void AnimatorState::Describe(Schema<AnimatorState>& s) {
    s.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter);
}

void AnimatorController::Describe(Schema<AnimatorController>& s) {
    s.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions)
        .Field("defaultState", &AnimatorController::defaultState);
}

// The first match wins. The pointer leads into the parameters vector, so adding or removing
// entries can invalidate it.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Falls back to index 0 when defaultState matches no name. With states Idle and Run, "Run" gives 1
// and "Walk" gives 0.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == defaultState) return static_cast<int>(i);
    return 0;
}

void AnimatorController::OnLoaded() {
    // Parameters are compared by hash, as in the Animator's slots, so two different names with the
    // same hash are reported too. States are compared by their full names, as the Animator looks
    // them up.
    std::set<int32_t> hashes;
    for (auto& p : parameters)
        if (!hashes.insert(p.NameHash()).second)
            Log::Error("Animator controller '{}': parameter '{}' is listed twice; the first is used", Name(), p.name);
    std::set<std::string> names;
    for (auto& s : states)
        if (!names.insert(s.name).second)
            Log::Error("Animator controller '{}': state '{}' is listed twice; the first is used", Name(), s.name);
    if (!defaultState.empty() && !FindState(defaultState))
        Log::Error("Animator controller '{}': default state '{}' does not exist; the first state is used", Name(),
                   defaultState);
    for (auto& s : states)
        if (!s.speedParameter.empty()) {
            // The Animator skips such a parameter when it works out the speed, so the state goes
            // on at its own rate.
            const AnimatorParameter* p = FindParameter(s.speedParameter);
            if (!p || p->type != AnimatorParameterType::Float)
                Log::Error(
                    "Animator controller '{}': state '{}' takes its speed from '{}', which is no float parameter; "
                    "its speed is used alone",
                    Name(), s.name, s.speedParameter);
        }
    // One transition can break several rules and then gets a message for each. An empty from is
    // valid and means any state, while to must always name an existing one.
    for (auto& t : transitions) {
        if (!t.from.empty() && !FindState(t.from))
            Log::Error("Animator controller '{}': transition from unknown state '{}' is ignored", Name(), t.from);
        if (!FindState(t.to))
            Log::Error("Animator controller '{}': transition to unknown state '{}' is ignored", Name(), t.to);
        if (t.conditions.empty() && !t.hasExitTime)
            Log::Error(
                "Animator controller '{}': transition to '{}' has neither conditions nor exit time and is ignored",
                Name(), t.to);
        for (auto& c : t.conditions)
            if (!FindParameter(c.parameter))
                Log::Error("Animator controller '{}': transition to '{}' tests unknown parameter '{}' and is ignored",
                           Name(), t.to, c.parameter);
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AnimatorController, "AnimatorController", engine::DataAsset)
