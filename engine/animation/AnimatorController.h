// The animator controller asset: typed parameters with defaults, states (each playing one clip at a speed)
// and transitions taken when their parameter conditions hold. Shared by identity; the values live in each
// Animator.
//
// Registered type: "AnimatorController".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Schema.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
inline EnumNames<AnimatorParameterType> DescribeEnum(AnimatorParameterType) {
    return {{AnimatorParameterType::Float, "Float"},
            {AnimatorParameterType::Int, "Int"},
            {AnimatorParameterType::Bool, "Bool"},
            {AnimatorParameterType::Trigger, "Trigger"}};
}

// The stable hash by which parameters and states are addressed (32-bit FNV-1a of the name).
constexpr int32_t AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.f;
    int32_t defaultInt = 0;
    bool defaultBool = false;

    int32_t NameHash() const { return AnimatorHash(name); }
    static void Describe(Schema<AnimatorParameter>& s);
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
inline EnumNames<AnimatorConditionMode> DescribeEnum(AnimatorConditionMode) {
    return {{AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
            {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
            {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"}};
}

// If / IfNot test a bool or a trigger; Greater, Less, Equals, NotEqual compare a float or int with `threshold`.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;

    static void Describe(Schema<AnimatorCondition>& s);
};

// From `from` (empty: from any state other than `to`) to `to`, once every condition holds and, with
// `hasExitTime`, the state's normalised time has reached `exitTime`. Triggers it tests are consumed.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;

    static void Describe(Schema<AnimatorTransition>& s);
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.f;
    // A float parameter that multiplies the speed (for example "MotionSpeed"); empty or missing for none.
    std::string speedParameter;

    int32_t NameHash() const { return AnimatorHash(name); }
    static void Describe(Schema<AnimatorState>& s);
};

class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    const AnimatorParameter* FindParameter(std::string_view name) const;
    const AnimatorState* FindState(std::string_view name) const;
    // Index of the default state, -1 without states.
    int DefaultStateIndex() const;

    // Reports what the animator would ignore: duplicate names, unknown states and parameters, transitions
    // that could fire every frame.
    void OnLoaded() override;
    static void Describe(Schema<AnimatorController>& s);
};

}  // namespace engine
