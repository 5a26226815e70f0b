// A designer tween authored in content: a list of steps (what to change, on which object, to what, over how
// long, with which ease, delay and loops) that run together when played, and can be rewound and restarted.
// A fade changes the target's canvas group when it has one (the whole panel), else its graphic; a colour
// step changes a graphic's colour or a renderer's main colour.
//
// Registered type: "TweenPlayer".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class TweenStepType {
    Move,
    LocalMove,
    Scale,
    PunchScale,
    PunchPosition,
    ShakePosition,
    Rotate,
    LocalRotate,
    Jump,
    Fade,
    Color
};
inline EnumNames<TweenStepType> DescribeEnum(TweenStepType) {
    return {{TweenStepType::Move, "Move"},
            {TweenStepType::LocalMove, "LocalMove"},
            {TweenStepType::Scale, "Scale"},
            {TweenStepType::PunchScale, "PunchScale"},
            {TweenStepType::PunchPosition, "PunchPosition"},
            {TweenStepType::ShakePosition, "ShakePosition"},
            {TweenStepType::Rotate, "Rotate"},
            {TweenStepType::LocalRotate, "LocalRotate"},
            {TweenStepType::Jump, "Jump"},
            {TweenStepType::Fade, "Fade"},
            {TweenStepType::Color, "Color"}};
}

struct TweenStep {
    TweenStepType type = TweenStepType::LocalMove;
    Ref<SceneObject> target;  // empty: the player's own object
    // The end position, scale or Euler angles; the punch or shake strength; for Fade, x is the alpha.
    Vec3 endValue{0.f};
    // For Color: the colour a graphic or renderer ends at.
    engine::Color endColor = engine::Color::White();
    bool relative = false;
    float duration = 1.f;
    float delay = 0.f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    float jumpPower = 1.f;
    int jumps = 1;
    int vibrato = 10;
    float elasticity = 1.f;
    bool unscaledTime = false;

    static void Describe(Schema<TweenStep>& s);
};

class TweenPlayer : public Behaviour {
public:
    std::vector<TweenStep> steps;  // authored
    bool playOnEnable = false;     // authored: restart whenever the object is enabled

    // Raised each time every step has completed.
    Event<> OnComplete;

    // Starts the steps, resumes them when paused, or plays them again from the start once they completed.
    void Play();
    // Back to the values the steps started from, paused.
    void Rewind();
    void Restart();
    void Pause();
    // Jumps to the end of every step.
    void Complete();
    bool IsPlaying() const;
    bool IsComplete() const;

    static void Describe(Schema<TweenPlayer>& s);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Build();
    bool Built() const;
    std::vector<Tween> tweens_;
    size_t completed_ = 0;
};

}  // namespace engine
