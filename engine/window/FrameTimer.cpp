/*
 * Turns time stamps taken at the runtime's system hooks into milliseconds per frame phase. Two
 * probes registered with the runtime call Stamp, one opening each hook and one closing it, and
 * EndFrame subtracts neighbouring stamps, so work between two hooks, such as the update, is
 * measured too. BeginFrame must come before the step and EndFrame after it.
 */
#include "engine/window/FrameTimer.h"

namespace engine::window {

std::string_view FramePhaseName(FramePhase phase) {
    static constexpr std::string_view names[] = {"input",       "fixed steps", "update",  "animation",
                                                 "late update", "cameras",     "drawing", "end of frame"};
    return names[static_cast<size_t>(phase)];
}

// The runtime is given the addresses of the two member probes, so it has to outlive this timer,
// whose destructor unregisters them.
FrameTimer::FrameTimer(Runtime& runtime) : runtime_(runtime) {
    runtime_.AddSystem(&first_);
    runtime_.AddSystem(&last_);
}

FrameTimer::~FrameTimer() {
    runtime_.RemoveSystem(&first_);
    runtime_.RemoveSystem(&last_);
}

void FrameTimer::BeginFrame() {
    frameStart_ = Clock::now();
    // Old time points stay in the arrays; these flags alone tell whether a hook ran this frame.
    seen_.fill(false);
}

void FrameTimer::Stamp(Hook hook, bool begin) {
    const auto now = Clock::now();
    const auto h = static_cast<size_t>(hook);
    if (begin) {
        // Fixed steps may run several times a frame: the span runs from the first start to the last end.
        if (!seen_[h]) begin_[h] = now;
        seen_[h] = true;
    } else {
        end_[h] = now;
    }
}

std::array<double, FrameTimer::kPhases> FrameTimer::EndFrame() {
    const auto end = Clock::now();
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return b > a ? std::chrono::duration<double, std::milli>(b - a).count() : 0.0;
    };
    std::array<double, kPhases> out{};
    // A frame that skipped one of these hooks would mix in stale stamps, so it reports all zeros.
    // Fixed steps are exempt, since a frame may have none.
    if (!seen_[kSample] || !seen_[kAnimate] || !seen_[kLate] || !seen_[kDraw]) return out;
    // Without a fixed step the phase collapses to zero and the update starts where input ended.
    // With sampling ending at 2 ms, fixed steps at 5 and animation starting at 9, fixed steps get
    // 3 and update 4.
    const auto afterFixed = seen_[kFixed] ? end_[kFixed] : end_[kSample];
    out[static_cast<size_t>(FramePhase::Input)] = ms(frameStart_, end_[kSample]);
    out[static_cast<size_t>(FramePhase::FixedSteps)] = ms(end_[kSample], afterFixed);
    out[static_cast<size_t>(FramePhase::Update)] = ms(afterFixed, begin_[kAnimate]);
    out[static_cast<size_t>(FramePhase::Animation)] = ms(begin_[kAnimate], end_[kAnimate]);
    out[static_cast<size_t>(FramePhase::LateUpdate)] = ms(end_[kAnimate], begin_[kLate]);
    out[static_cast<size_t>(FramePhase::Cameras)] = ms(begin_[kLate], end_[kLate]);
    // Time between the end of the camera hook and the start of drawing belongs to no phase, so the
    // sum can fall short of the frame.
    out[static_cast<size_t>(FramePhase::Drawing)] = ms(begin_[kDraw], end_[kDraw]);
    out[static_cast<size_t>(FramePhase::EndOfFrame)] = ms(end_[kDraw], end);
    return out;
}

}  // namespace engine::window
