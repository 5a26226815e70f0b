// The frame-rate figures that both frame-rate meters keep: one sample (frames per second of the last
// unscaled frame) per frame over a bounded window, and the "00.0" text they show.
#pragma once

#include <string>
#include <vector>

#include "engine/services/NumberText.h"

namespace Quenlo::Utils::Diagnostics {

// Appends a sample, drops the oldest while more than `limit` are kept, and returns the mean.
inline float AddSample(std::vector<float>& samples, float sample, int limit, float& sum) {
    samples.push_back(sample);
    while (samples.size() > static_cast<size_t>(limit < 1 ? 1 : limit)) samples.erase(samples.begin());
    sum = 0.f;
    for (float s : samples) sum += s;
    return sum / static_cast<float>(samples.size());
}

// At least two integer digits and one decimal, in the display culture.
inline std::string FrameRateText(float value) { return engine::NumberText::Format(value, "00.0"); }

}  // namespace Quenlo::Utils::Diagnostics
