// Countdown timers: the abstract countdown asset, and CooldownTimer, an asset that nobody ticks and that
// subtracts the clock time elapsed since it was last read whenever its remaining time is asked for.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

class Timer : public engine::DataAsset {
public:
    virtual bool IsFinished() { return RemainingTime() <= 0.f; }
    virtual float RemainingTime() = 0;
    virtual void ResetTimer() = 0;
    virtual void Increase(float time) = 0;
    virtual void Decrease(float time) = 0;
};

class CooldownTimer : public Timer {
public:
    float maxTime = 0.f;
    bool runsOnUnscaledTime = false;
    float remainingTime = 0.f;  // at lastTimeTick; run-time
    float lastTimeTick = 0.f;   // run-time

    engine::Event<> OnResetTimer;

    // Brought up to date against the chosen clock; negative once the cooldown has passed.
    float RemainingTime() override;
    void ResetTimer() override;
    void Increase(float time) override { remainingTime += time; }
    void Decrease(float time) override { remainingTime -= time; }

    // The chosen clock now: unscaled or game seconds since the start of the run.
    float TimePassed() const;
    // Takes effect at the next reset.
    void SetMaxTime(float newMaxTime) { maxTime = newMaxTime; }

    static void Describe(engine::Schema<CooldownTimer>& s);
};

}  // namespace Quenlo::Utils
