// The per-runtime list of tweens and the system that advances them first in the frame's animation phase.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
struct TweenCore;
}

class TweenSystem : public RuntimeService, public RuntimeSystem {
public:
    explicit TweenSystem(Runtime& runtime);
    ~TweenSystem() override;

    // Tweens come before animation and LateUpdate.
    int Order() const override { return SystemOrder::kTweens; }
    void Animate(float dt) override;

    void Add(std::shared_ptr<detail::TweenCore> core);
    // Every tween not killed, for lookups by target.
    template <class Fn>
    void ForEachActive(Fn&& fn) {
        auto snapshot = tweens_;
        for (auto& t : snapshot) fn(*t);
    }
    size_t ActiveCount() const;
    void Reserve(size_t n) { tweens_.reserve(n); }
    uint64_t NextSeed() { return ++seed_; }

private:
    Runtime& runtime_;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    uint64_t seed_ = 0;
};

}  // namespace engine
