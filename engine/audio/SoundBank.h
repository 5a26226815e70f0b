// A sound bank: named groups of a clip with their volume, pitch and loop, played by name. The bank that a
// scene's SoundBankPlayer holds is what the game's sound code asks for groups.
//
// Registered types: "SoundBank", "SoundBankPlayer".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

struct SoundGroup {
    std::string name;
    Ref<AudioClip> clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;

    static void Describe(Schema<SoundGroup>& s);
};

class SoundBank : public DataAsset {
public:
    std::vector<SoundGroup> groups;

    // The first group of that name, or nullptr.
    const SoundGroup* Find(std::string_view name) const;

    static void Describe(Schema<SoundBank>& s);
};

// Makes its bank's groups playable while it is enabled.
class SoundBankPlayer : public Behaviour {
public:
    Ref<SoundBank> bank;

    static void Describe(Schema<SoundBankPlayer>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
