// The listener: the one ear of the scene, with a master volume, and the global pause of all audio.
//
// Registered type: "AudioListener".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    float volume = 1.f;

    // The global pause: every sound holds where it is, and sounds started meanwhile start only when it is
    // lifted. Applies to the current runtime.
    static void SetPause(bool paused);
    static bool IsPaused();

    static void Describe(Schema<AudioListener>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
