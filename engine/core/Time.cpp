/*
 * Answers time queries by looking up the current runtime's clock on every call, so nothing is
 * cached here and a change of runtime shows at the next call. The float getters narrow doubles
 * held in TimeState, and the setters write straight into that same state.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

TimeState& Time::State() {
    // With no current runtime, reads come from this shared state and setters write to it.
    static TimeState none;
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Clock() : none;
}
float Time::DeltaTime() {
    auto& t = State();
    // Inside a fixed step, code using DeltaTime thus advances by the step's length, not the
    // frame's.
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::UnscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::FixedDeltaTime() { return static_cast<float>(State().fixedDeltaTime); }
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0) State().fixedDeltaTime = seconds;
}
float Time::TimeSinceStart() { return static_cast<float>(State().time); }
double Time::TimeSinceStartDouble() { return State().time; }
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::UnscaledTimeDouble() { return State().unscaledTime; }
float Time::FixedTime() { return static_cast<float>(State().fixedTime); }
float Time::TimeScale() { return static_cast<float>(State().timeScale); }
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
uint64_t Time::FrameCount() { return State().frameCount; }
uint64_t Time::FixedStepCount() { return State().fixedStepCount; }
int Time::TargetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Time::InFixedStep() { return State().inFixedStep; }

}  // namespace engine
