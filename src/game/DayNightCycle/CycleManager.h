// The day and night cycle: turns each market phase change into a timed transition (Closed is night, Open is
// day), announced when it starts, with its length, and when it ends. The look is held at day while the
// first tutorial runs.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace Quenlo::Tillbrook::DayNightCycle {

class CycleManager : public Quenlo::Utils::Singleton<CycleManager> {
public:
    using StartCycleEvent = engine::Event<float>;  // the transition's length in seconds
    using CycleEvent = engine::Event<>;

    float delayToDay = 2.f;
    float delayToNight = 2.f;
    engine::Ref<Quenlo::Tutorials::Step> forceDayUntilAfterTutorialStep;
    bool logging = false;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;

    static inline StartCycleEvent OnStartDay;
    static inline CycleEvent OnDay;
    static inline StartCycleEvent OnStartNight;
    static inline CycleEvent OnNight;

    float DelayToDay() const { return delayToDay; }
    float DelayToNight() const { return delayToNight; }
    Singletons::EMarketPhase OldPhase() const { return oldPhase; }

    void MarketPhaseChanged(Singletons::EMarketPhase phase);
    // Start a transition at once, past the tutorial gate, leaving the remembered phase as it is.
    void StartDay();
    void StartNight();
    // The end notification at once, with no start before it.
    void ForceDay();
    void ForceNight();

    static void Describe(engine::Schema<CycleManager>& s);

protected:
    bool SetUp() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Whether the forced day of the first tutorial still holds.
    bool IsHeldAtDay() const;
    engine::Routine Transition(bool toDay, float delay);

    Singletons::EMarketPhase oldPhase = Singletons::EMarketPhase::None;
};

}  // namespace Quenlo::Tillbrook::DayNightCycle
