// Audio clips as assets: a WAV or Ogg Vorbis file under the content folder, decoded once when first played.
// A clip can also be given its samples in code (tones made by tools and tests).
//
// Registered type: "AudioClip".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Types.h"

namespace engine {

class AudioClip : public DataAsset {
public:
    std::string path;  // authored: sound file, relative to the content folder

    // Decodes the file under `contentRoot` on the first call; false (with one error line, once) when it
    // cannot be read. Clips given samples in code are always loaded.
    bool EnsureLoaded(const std::filesystem::path& contentRoot);
    bool IsLoaded() const { return loaded_; }
    // Interleaved samples in -1..1.
    void SetSamples(std::vector<float> samples, int channels, int sampleRate);
    const std::vector<float>& Samples() const { return samples_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Seconds at pitch 1.
    float Length() const;
    // Changes each time the samples change, so players know to upload them again.
    int Version() const { return version_; }

    static void Describe(Schema<AudioClip>& s);

private:
    std::vector<float> samples_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    int version_ = 0;
    bool loaded_ = false;
    bool failed_ = false;
};

}  // namespace engine
