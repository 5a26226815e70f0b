/*
 * Turns a sound name into a clip and plays it, either as the audio system's group of the clip's
 * name or on the manager's own source. PlaySound and StopSound share the lookup in Find, and both
 * treat an unknown name as nothing to do. SetUp must have run for the overloads without a pitch to
 * use the source's own pitch.
 */
#include "src/game/Audio/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace Quenlo::Tillbrook::Audio {

void SoundData::Describe(engine::Schema<SoundData>& s) {
    s.Field("name", &SoundData::name).Field("clip", &SoundData::clip);
}

void SoundManager::Describe(engine::Schema<SoundManager>& s) {
    s.Field("soundsList", &SoundManager::soundsList)
        .Field("source", &SoundManager::source)
        .Field("mustPlayAudio", &SoundManager::mustPlayAudio)
        .Method("StopSounds", &SoundManager::StopSounds);
}

// A refusal by the base set-up ends it here, before the source is read. A missing source is only
// logged: set-up still succeeds and defaultPitch keeps its initial 1.
bool SoundManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    if (engine::AudioSource* s = source.Get())
        defaultPitch = s->pitch;
    else
        engine::Log::Error("SoundManager on {}: no audio source", Owner().Name());
    return true;
}

// The match is exact and the first entry wins, so a later duplicate name is never reached. The
// result points into soundsList and is valid only until that vector changes.
const SoundData* SoundManager::Find(std::string_view soundName) const {
    for (auto& entry : soundsList)
        if (entry.name == soundName) return &entry;
    return nullptr;
}

void SoundManager::PlaySound(std::string_view soundName, float pitch, bool loop) {
    // Gates new sounds only: clearing the flag does not silence what already plays, and StopSounds
    // and StopSound work regardless of it.
    if (!mustPlayAudio) return;
    const SoundData* entry = Find(soundName);
    if (!entry) return;
    engine::AudioClip* clip = entry->clip.Get();
    engine::AudioSource* src = source.Get();
    // The source is required even when a group would play the sound. If both are missing, the
    // message names the clip.
    if (!clip || !src) {
        engine::Log::Error("SoundManager: sound {} has no {}", soundName, clip ? "audio source" : "clip");
        return;
    }
    src->pitch = pitch;
    src->loop = true;
    src->Apply();
    if (loop) src->clip = clip;
    auto& audio = engine::AudioSystem::Of(GetRuntime());
    // The group is looked up by the clip's name, not by soundName: an entry "Cash" holding a clip
    // "coin" needs a group called "coin".
    if (audio.FindGroup(clip->Name())) {
        engine::Log::Info("It existis: {}", clip->Name());
        audio.PlayGroup(clip->Name(), 1.f, pitch);
        return;
    }
    engine::Log::Error("It does not existis: {}", clip->Name());
    if (loop)
        src->Play();
    else
        src->PlayOneShot(clip);
}

void SoundManager::StopSounds() {
    if (engine::AudioSource* src = source.Get()) src->Stop();
    engine::AudioSystem::Of(GetRuntime()).StopAllGroups();
}

// Stops both possible players, since it keeps no record of which one PlaySound chose.
void SoundManager::StopSound(std::string_view soundName) {
    const SoundData* entry = Find(soundName);
    engine::AudioClip* clip = entry ? entry->clip.Get() : nullptr;
    if (!clip) return;
    engine::AudioSystem::Of(GetRuntime()).StopGroup(clip->Name());
    if (engine::AudioSource* src = source.Get()) src->Stop(clip);
}

}  // namespace Quenlo::Tillbrook::Audio

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Audio::SoundManager, "Quenlo.Tillbrook.Audio.SoundManager",
                     Quenlo::Utils::SingletonBase)
