/*
 * Looks up sound groups by name and makes a bank's groups available through AudioSystem while its
 * player is enabled. The player adds its bank on enable; on disable it stops the groups' voices
 * and removes the bank again.
 */
#include "engine/audio/SoundBank.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void SoundGroup::Describe(Schema<SoundGroup>& s) {
    s.Field("name", &SoundGroup::name)
        .Field("clip", &SoundGroup::clip)
        .Field("volume", &SoundGroup::volume)
        .Field("pitch", &SoundGroup::pitch)
        .Field("loop", &SoundGroup::loop);
}

const SoundGroup* SoundBank::Find(std::string_view name) const {
    for (auto& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

void SoundBank::Describe(Schema<SoundBank>& s) { s.Field("groups", &SoundBank::groups); }

void SoundBankPlayer::Describe(Schema<SoundBankPlayer>& s) { s.Field("bank", &SoundBankPlayer::bank); }

void SoundBankPlayer::OnEnable() {
    if (SoundBank* b = bank.Get()) AudioSystem::Of(GetRuntime()).AddBank(*b);
}

void SoundBankPlayer::OnDisable() {
    if (SoundBank* b = bank.Get())
        if (auto* audio = GetRuntime().FindService<AudioSystem>()) {
            // Playing voices carry only the group's name and do not depend on the bank being
            // listed, so RemoveBank alone would let a looping group play on.
            for (auto& g : b->groups) audio->StopGroup(g.name);
            audio->RemoveBank(*b);
        }
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::SoundBank, "SoundBank", engine::DataAsset)
ENGINE_REGISTER_TYPE(engine::SoundBankPlayer, "SoundBankPlayer", engine::Behaviour)
