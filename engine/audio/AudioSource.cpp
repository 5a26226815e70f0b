/*
 * Plays clips for a scene object by asking AudioSystem for voices, with this object as their
 * owner. Only the voice of the source's own clip is remembered, in voice_; one-shots are reached
 * through the owner pointer alone. Disabling the source therefore ends both kinds by owner.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioSource::Describe(Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", static_cast<void (AudioSource::*)()>(&AudioSource::Stop));
}

void AudioSource::Play() {
    auto& audio = AudioSystem::Of(GetRuntime());
    audio.Stop(voice_);
    // Cleared first, so a source whose clip is missing ends with no voice instead of a stale id.
    voice_ = 0;
    if (AudioClip* c = clip.Get()) voice_ = audio.Play(*c, volume, pitch, loop, this);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    // The returned id is dropped, so IsPlaying and Apply do not cover one-shots; the source's
    // volume and pitch are fixed at this moment.
    AudioSystem::Of(GetRuntime()).Play(*oneShot, volume * volumeScale, pitch, false, this);
}

void AudioSource::Stop() {
    if (auto* audio = GetRuntime().FindService<AudioSystem>()) audio->StopOwnedBy(this);
    voice_ = 0;
}

void AudioSource::Stop(const AudioClip* which) {
    if (!which) return;
    if (auto* audio = GetRuntime().FindService<AudioSystem>()) audio->StopOwnedBy(this, which);
}

bool AudioSource::IsPlaying() const {
    auto* audio = GetRuntime().FindService<AudioSystem>();
    return audio && audio->IsPlaying(voice_);
}

void AudioSource::Apply() {
    if (auto* audio = GetRuntime().FindService<AudioSystem>()) audio->SetVoice(voice_, volume, pitch, loop);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AudioSource, "AudioSource", engine::Behaviour)
