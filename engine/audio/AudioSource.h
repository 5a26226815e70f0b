// A player of clips on a scene object: one clip of its own (with pitch, volume and loop) and any number of
// one-shots over it. Its sounds stop when it is disabled or destroyed.
//
// Registered type: "AudioSource".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    Ref<AudioClip> clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;

    // Starts the source's own clip from its beginning (restarting it when it plays).
    void Play();
    // Plays `oneShot` once over whatever the source plays, at the source's pitch.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.f);
    // Stops the clip and every one-shot.
    void Stop();
    // Stops the sounds of this source that play `which` (its own clip or one-shots of it).
    void Stop(const AudioClip* which);
    // The source's own clip plays (paused by the global pause counts as playing).
    bool IsPlaying() const;
    // Applies volume, pitch and loop changes to what plays now.
    void Apply();

    static void Describe(Schema<AudioSource>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint32_t voice_ = 0;
};

}  // namespace engine
