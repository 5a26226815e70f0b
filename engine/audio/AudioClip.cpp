/*
 * Decodes a sound file with libsndfile into interleaved float samples kept in memory. EnsureLoaded
 * passes what it read to SetSamples, the same entry that clips made in code use, so both kinds end
 * in the same state and raise the version that AudioSystem compares with its uploaded buffer.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include "engine/core/Log.h"

namespace engine {

void AudioClip::Describe(Schema<AudioClip>& s) { s.Field("path", &AudioClip::path); }

bool AudioClip::EnsureLoaded(const std::filesystem::path& contentRoot) {
    if (loaded_) return true;
    if (failed_) return false;
    // Set before any attempt, so each early return below leaves the clip marked as failed and
    // later calls give up without touching the disk or logging again. SetSamples clears it on
    // success.
    failed_ = true;
    if (path.empty()) {
        Log::Error("Audio clip {}: no file", Name());
        return false;
    }
    std::filesystem::path file = contentRoot / path;
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sf) {
        Log::Error("Audio clip {}: cannot read {}: {}", Name(), file.string(), sf_strerror(nullptr));
        return false;
    }
    if (info.channels < 1 || info.channels > 2 || info.frames <= 0 || info.samplerate <= 0) {
        Log::Error("Audio clip {}: {} has {} channels and {} frames; mono or stereo clips only", Name(), file.string(),
                   info.channels, static_cast<long long>(info.frames));
        sf_close(sf);
        return false;
    }
    std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t read = sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    // The read can yield fewer frames than the header declares, so the unread tail is cut off.
    samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    SetSamples(std::move(samples), info.channels, info.samplerate);
    return true;
}

void AudioClip::SetSamples(std::vector<float> samples, int channels, int sampleRate) {
    samples_ = std::move(samples);
    channels_ = channels == 2 ? 2 : 1;
    sampleRate_ = sampleRate > 0 ? sampleRate : 44100;
    loaded_ = true;
    failed_ = false;
    ++version_;
}

float AudioClip::Length() const {
    if (samples_.empty()) return 0.f;
    // The integer division counts whole frames: 88200 stereo samples are 44100 frames, 1 second at
    // 44100 Hz.
    return static_cast<float>(samples_.size() / static_cast<size_t>(channels_)) / static_cast<float>(sampleRate_);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AudioClip, "AudioClip", engine::DataAsset)
