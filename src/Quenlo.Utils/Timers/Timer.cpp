#include "src/Quenlo.Utils/Timers/Timer.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

float CooldownTimer::TimePassed() const {
    return runsOnUnscaledTime ? engine::Time::UnscaledTime() : engine::Time::TimeSinceStart();
}

float CooldownTimer::RemainingTime() {
    // Without a running game (tools reading the asset) the stored value is the answer.
    if (!engine::Runtime::CurrentOrNull()) return remainingTime;
    const float now = TimePassed();
    if (now < lastTimeTick) lastTimeTick = now;  // the clock restarted while the asset kept its values
    remainingTime -= now - lastTimeTick;
    lastTimeTick = std::max(now, 0.f);
    return remainingTime;
}

void CooldownTimer::ResetTimer() {
    remainingTime = maxTime;
    lastTimeTick = engine::Runtime::CurrentOrNull() ? TimePassed() : 0.f;
    OnResetTimer.Invoke();
}

void CooldownTimer::Describe(engine::Schema<CooldownTimer>& s) {
    s.Field("maxTime", &CooldownTimer::maxTime).Field("runsOnUnscaledTime", &CooldownTimer::runsOnUnscaledTime);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::Timer, "Quenlo.Utils.Timer", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Utils::CooldownTimer, "Quenlo.Utils.CooldownTimer", Quenlo::Utils::Timer)
