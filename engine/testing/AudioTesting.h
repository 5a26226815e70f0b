// Test helpers for sound: tones made in code, and measures of what the loopback device rendered.
// Header-only, for tests that link engine_audio.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine::testing {

// A mono sine tone asset.
inline AudioClip* MakeTone(Runtime& rt, std::string name, float hz, float seconds, float amplitude = 0.5f,
                           int rate = 44100) {
    auto* clip = rt.CreateAsset<AudioClip>(std::move(name));
    std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(rate));
    clip->SetSamples(std::move(samples), 1, rate);
    return clip;
}

// Heard: clearly above the noise floor of an idle render (exactly 0).
inline constexpr float kHeardRms = 0.01f;

// The loopback RMS of each of `frames` frames of 1/60 s.
inline std::vector<float> RmsPerFrame(Runtime& rt, int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        rt.Step(1.0 / 60.0);
        out.push_back(AudioSystem::Of(rt).LastRenderRms());
    }
    return out;
}

// Times the sound rose from silence to heard.
inline int Onsets(const std::vector<float>& rms) {
    int n = 0;
    bool on = false;
    for (float r : rms) {
        if (!on && r > kHeardRms) ++n;
        on = r > kHeardRms;
    }
    return n;
}

// The frequency of the left channel of the last render: rising zero crossings, placed between samples,
// over the span from the first to the last.
inline float LastRenderFrequency(Runtime& rt) {
    const auto& s = AudioSystem::Of(rt).LastRender();
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = 2; i < s.size(); i += 2) {
        const float a = s[i - 2], b = s[i];
        if (!(a < 0.f && b >= 0.f)) continue;
        const double at = static_cast<double>(i / 2 - 1) + a / static_cast<double>(a - b);
        if (first < 0) first = at;
        last = at;
        ++crossings;
    }
    if (crossings < 2) return 0.f;
    return static_cast<float>((crossings - 1) * AudioSystem::kLoopbackRate / (last - first));
}

}  // namespace engine::testing
