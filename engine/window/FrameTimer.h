// Times the parts of a runtime's frame from outside it: two probes, first and last in every phase the
// runtime calls its systems in, stamp when each phase starts and ends.
#pragma once

#include <array>
#include <chrono>
#include <climits>
#include <string_view>

#include "engine/core/Runtime.h"

namespace engine::window {

enum class FramePhase { Input, FixedSteps, Update, Animation, LateUpdate, Cameras, Drawing, EndOfFrame, Count };
std::string_view FramePhaseName(FramePhase phase);

class FrameTimer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kPhases = static_cast<size_t>(FramePhase::Count);

    explicit FrameTimer(Runtime& runtime);
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // Around one Runtime::Step; the milliseconds of each phase of that frame.
    void BeginFrame();
    std::array<double, kPhases> EndFrame();

private:
    enum Hook { kSample, kFixed, kAnimate, kLate, kDraw, kHooks };
    struct Probe final : RuntimeSystem {
        Probe(FrameTimer& t, bool first) : timer(t), isFirst(first) {}
        int Order() const override { return isFirst ? INT_MIN : INT_MAX; }
        void SampleInput() override { timer.Stamp(kSample, isFirst); }
        void FixedStep(float) override { timer.Stamp(kFixed, isFirst); }
        void Animate(float) override { timer.Stamp(kAnimate, isFirst); }
        void AfterLateUpdate(float) override { timer.Stamp(kLate, isFirst); }
        void Draw() override { timer.Stamp(kDraw, isFirst); }
        FrameTimer& timer;
        bool isFirst;
    };
    void Stamp(Hook hook, bool begin);

    Runtime& runtime_;
    Probe first_{*this, true}, last_{*this, false};
    Clock::time_point frameStart_;
    std::array<Clock::time_point, kHooks> begin_{}, end_{};
    std::array<bool, kHooks> seen_{};
};

}  // namespace engine::window
