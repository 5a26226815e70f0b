// The per-runtime system that advances animators and clip players in the frame's animation phase.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Animator;
class Animation;

class AnimationSystem : public RuntimeService, public RuntimeSystem {
public:
    explicit AnimationSystem(Runtime& runtime);
    ~AnimationSystem() override;

    // After tweens (which run first in the animation phase), before LateUpdate.
    int Order() const override { return SystemOrder::kAnimation; }
    void Animate(float dt) override;

    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(Animation* a);
    void Remove(Animation* a);

private:
    Runtime& runtime_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> players_;
};

}  // namespace engine
