// The game's clock: the current market phase, its order, the day counter in stored settings, and the
// class-wide events that tell the rest of the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/PersistentValue.h"
#include "src/game/Singletons/EMarketPhase.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tillbrook::Singletons {

class MarketPhaseManager : public Quenlo::Utils::Singleton<MarketPhaseManager> {
public:
    static inline const std::string DayCounterKey = "DaysPassed";

    EMarketPhase dayEndHappensOnPhase = EMarketPhase::Closed;

    static inline engine::Event<EMarketPhase> OnMarketPhaseAboutToChange;  // the phase being left
    static inline engine::Event<EMarketPhase> OnMarketPhaseChanged;        // the new phase
    static inline engine::Event<> OnDayCounterChanged;

    EMarketPhase CurrentMarketPhase() const { return currentMarketPhase; }
    // Runs the change steps; setting the current phase does nothing.
    void SetCurrentMarketPhase(EMarketPhase phase);
    EMarketPhase PreviousMarketPhase() const { return previousMarketPhase; }

    // Without a manager: no change, false, -1 and no store.
    static void ChangePhaseNow();
    static bool IsInPhase(EMarketPhase phase);
    static int32_t DayCounter();
    static void SetDayCounter(int32_t value);

    static TimerAndPhasesParameters& TimerPhaseParams();

    static void Describe(engine::Schema<MarketPhaseManager>& s);

protected:
    bool SetUp() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ChangePhaseAndSetTimer();
    void OnTimerEnded();
    void BindDayCounter();

    EMarketPhase previousMarketPhase = EMarketPhase::None;
    EMarketPhase currentMarketPhase = EMarketPhase::None;
    std::unique_ptr<PersistentInt> dayCounter;
    bool warnedAboutDuration = false;
};

}  // namespace Quenlo::Tillbrook::Singletons
