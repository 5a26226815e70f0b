// A scene sound object as the demo market has it: an audio source, the SoundManager with its named sounds
// (each a tone of its own frequency), SoundEvents, and a sound bank with groups named like some clips.
#pragma once

#include <string>
#include <vector>

#include "../Shelves/ShelvesFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/testing/AudioTesting.h"
#include "src/game/Audio/SoundEvents.h"
#include "src/game/Audio/SoundManager.h"

namespace soundtest {

using Quenlo::Tillbrook::Audio::SoundData;
using Quenlo::Tillbrook::Audio::SoundEvents;
using Quenlo::Tillbrook::Audio::SoundManager;

class SoundTest : public shelvestest::ShelvesTest {
protected:
    struct Sound {
        std::string name;
        float hz;
        bool grouped;  // the bank has a group named like its clip
        float seconds = 0.2f;
    };

    // Builds the sound object; SoundEvents listens from the next frame.
    void Build(const std::vector<Sound>& sounds) {
        auto* bank = rt().CreateAsset<engine::SoundBank>("Bank");
        engine::SceneObject& o = rt().CreateDormantObject("Sound", nullptr, *rt().ActiveScene());
        source = o.AddComponent<engine::AudioSource>();
        manager = o.AddComponent<SoundManager>();
        manager->source.Reset(source);
        for (auto& s : sounds) {
            auto* clip = engine::testing::MakeTone(rt(), "clip" + s.name, s.hz, s.seconds);
            manager->soundsList.push_back(SoundData{s.name, engine::Ref<engine::AudioClip>(clip)});
            if (s.grouped)
                bank->groups.push_back({clip->Name(), engine::Ref<engine::AudioClip>(clip), 1.f, 1.f, false});
        }
        o.AddComponent<engine::SoundBankPlayer>()->bank.Reset(bank);
        events = o.AddComponent<SoundEvents>();
        rt().BringToLife(o);
        rt().Step(kFrame);
    }
    engine::AudioSystem& audio() { return engine::AudioSystem::Of(rt()); }
    std::vector<float> Listen(double seconds) {
        return engine::testing::RmsPerFrame(rt(), static_cast<int>(seconds * 60.0 + 0.5));
    }
    bool Heard(double seconds = 2.0 / 60.0) { return Listen(seconds).back() > engine::testing::kHeardRms; }
    // Plays that reached the sound bank or the fallback source, as their log lines tell.
    size_t Plays(const std::string& clip) {
        return log.CountContaining("It existis: " + clip) + log.CountContaining("It does not existis: " + clip);
    }

    engine::AudioSource* source = nullptr;
    SoundManager* manager = nullptr;
    SoundEvents* events = nullptr;
};

}  // namespace soundtest
