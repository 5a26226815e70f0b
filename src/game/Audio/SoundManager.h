// The game's named sounds: a scene singleton that plays a sound by name through the sound bank's group
// named like its clip, or through its own audio source when the bank has no such group.
//
// Registered type: "Quenlo.Tillbrook.Audio.SoundManager".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tillbrook::Audio {

struct SoundData {
    std::string name = "SoundTest";
    engine::Ref<engine::AudioClip> clip;

    static void Describe(engine::Schema<SoundData>& s);
};

class SoundManager : public Quenlo::Utils::Singleton<SoundManager> {
public:
    std::vector<SoundData> soundsList;
    engine::Ref<engine::AudioSource> source;
    bool mustPlayAudio = true;
    float defaultPitch = 1.f;  // run time: the source's pitch at creation

    void PlaySound(std::string_view soundName) { PlaySound(soundName, defaultPitch, false); }
    void PlaySound(std::string_view soundName, float pitch) { PlaySound(soundName, pitch, false); }
    void PlaySound(std::string_view soundName, bool loop) { PlaySound(soundName, defaultPitch, loop); }
    void PlaySound(std::string_view soundName, float pitch, bool loop);
    // Stops the fallback source and every group of the sound bank.
    void StopSounds();
    // Stops one named sound: its group, or the fallback source's sounds of its clip.
    void StopSound(std::string_view soundName);

    static void Describe(engine::Schema<SoundManager>& s);

protected:
    bool SetUp() override;

private:
    const SoundData* Find(std::string_view soundName) const;
};

}  // namespace Quenlo::Tillbrook::Audio
