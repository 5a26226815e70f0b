// Game clocks: scaled and unscaled time, frame and fixed-step durations, the time scale, the frame count.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;  // scaled seconds since start (the fixed clock during a fixed step)
    double unscaledTime = 0;
    double fixedTime = 0;
    double frameTime = 0;  // scaled time of the current frame, outside fixed steps
    double deltaTime = 0;  // scaled duration of the current frame
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

// Static access to the current runtime's clocks, for code that reads time the way game code does.
class Time {
public:
    static float DeltaTime();  // fixed step duration inside a fixed step
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeSinceStart();  // scaled
    static double TimeSinceStartDouble();
    static float UnscaledTime();
    static double UnscaledTimeDouble();
    static float FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();
    static uint64_t FixedStepCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool InFixedStep();

    static TimeState& State();
};

}  // namespace engine
