// The market being played is the market upgrade's level. The manager moves play to the next market: it
// announces the transition, pauses, waits and raises the level; authored wiring of that level change loads
// the next scene.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Levels/LevelSceneChanger.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/MarketStageEvents.h"

namespace Quenlo::Tillbrook::NewMarkets {

class MarketStageManager : public Quenlo::Utils::Singleton<MarketStageManager> {
public:
    float secondsDelayBeforeSceneTransition = 5.f;
    bool pauseGameDuringTransition = true;
    engine::Ref<Quenlo::Levels::Multi::LevelSceneChanger> sceneChanger;  // authored, not used here
    engine::Ref<Quenlo::Upgrades::Upgrade> marketUpgrade;
    engine::Ref<Quenlo::Upgrades::StringAttribute> marketScenesAttribute;

    static inline engine::Event<>& OnProgressReset = MarketStageEvents::OnProgressReset;
    static inline engine::Event<>& OnTransitionStart = MarketStageEvents::OnTransitionStart;

    static bool IsManagerInvalid() { return !InstanceIsValid(); }
    // -1 without a manager (or without its upgrade).
    static int32_t CurrentStageIndex();
    static int32_t LastStageIndex();
    static bool IsInFirstStage() { return CurrentStageIndex() <= 0; }
    static bool IsInLastStage() { return CurrentStageIndex() >= LastStageIndex(); }
    static bool IsNextStageUnlocked() { return !IsManagerInvalid() && CurrentStageIndex() < LastStageIndex(); }
    static bool TryAdvanceToNextStage(bool cheat);
    static void ResetStageProgress();

    // Pays the current level's cost from the scene attribute's upgrade when the next level is affordable.
    bool TryAcquireMarket();

    static void Describe(engine::Schema<MarketStageManager>& s);

protected:
    bool SetUp() override;

private:
    engine::Routine TransitionToNextStage();
};

}  // namespace Quenlo::Tillbrook::NewMarkets
