/*
 * Forwards the listener's volume and the global pause to the runtime's AudioSystem, which holds
 * the state of both. The component itself only acts when it is enabled or disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::Describe(Schema<AudioListener>& s) { s.Field("volume", &AudioListener::volume); }

void AudioListener::SetPause(bool paused) {
    if (auto* rt = Runtime::CurrentOrNull()) AudioSystem::Of(*rt).SetPaused(paused);
}

bool AudioListener::IsPaused() {
    auto* rt = Runtime::CurrentOrNull();
    auto* audio = rt ? rt->FindService<AudioSystem>() : nullptr;
    return audio && audio->IsPaused();
}

void AudioListener::OnEnable() { AudioSystem::Of(GetRuntime()).SetListenerVolume(volume); }

void AudioListener::OnDisable() {
    // Sets the gain back to 1 rather than to the value before OnEnable.
    if (auto* audio = GetRuntime().FindService<AudioSystem>()) audio->SetListenerVolume(1.f);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AudioListener, "AudioListener", engine::Behaviour)
