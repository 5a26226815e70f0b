/*
 * Switches the market between open and closed, counts the days and starts the countdown that
 * brings the next switch. Start leaves the None phase for the tuned starting one; after that,
 * TimerManager::OnTimerEnded or ChangePhaseNow leads into ChangePhaseAndSetTimer, which picks the
 * next phase, runs the change steps and starts a new timer. The day count lives in a PersistentInt
 * created during SetUp, so the static counter methods need a manager whose SetUp has succeeded.
 */
#include "src/game/Singletons/MarketPhaseManager.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/game/SaveSystem.h"
#include "src/game/Singletons/SceneParameters.h"
#include "src/game/Singletons/TimerManager.h"

namespace Quenlo::Tillbrook::Singletons {

bool MarketPhaseManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    BindDayCounter();
    // Bound after the base set-up succeeds, so an instance it turns down does not switch phases
    // when the timer ends.
    TimerManager::OnTimerEnded.Add(this, &MarketPhaseManager::OnTimerEnded);
    return true;
}

void MarketPhaseManager::BindDayCounter() {
    dayCounter = std::make_unique<PersistentInt>(DayCounterKey, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max());
}

void MarketPhaseManager::Start() { ChangePhaseAndSetTimer(); }

void MarketPhaseManager::OnDestroy() { TimerManager::OnTimerEnded.Remove(this, &MarketPhaseManager::OnTimerEnded); }

void MarketPhaseManager::SetCurrentMarketPhase(EMarketPhase phase) {
    if (phase == currentMarketPhase) return;
    // Listeners of the first event still read the old phase from CurrentMarketPhase(). The day is
    // counted before the second event, so its listeners read the new day: going from Open to
    // Closed with the default day end on day 3 stores 4, fires OnDayCounterChanged, then
    // OnMarketPhaseChanged.
    previousMarketPhase = currentMarketPhase;
    OnMarketPhaseAboutToChange.Invoke(previousMarketPhase);
    currentMarketPhase = phase;
    if (phase == dayEndHappensOnPhase) SetDayCounter(DayCounter() + 1);
    OnMarketPhaseChanged.Invoke(phase);
}

void MarketPhaseManager::ChangePhaseAndSetTimer() {
    EMarketPhase next = EMarketPhase::None;
    switch (currentMarketPhase) {
        case EMarketPhase::None:
            next = TimerPhaseParams().startingMarketPhase;
            break;
        case EMarketPhase::Open:
            next = EMarketPhase::Closed;
            break;
        case EMarketPhase::Closed:
            next = EMarketPhase::Open;
            break;
    }
    SetCurrentMarketPhase(next);

    auto& tuning = TimerPhaseParams();
    if (next == EMarketPhase::Closed && tuning.closedPhaseIgnoresTimer) return;
    if (next == EMarketPhase::Open && tuning.openPhaseIgnoresTimer) return;
    float duration = next == EMarketPhase::Open ? tuning.openPhaseDuration : tuning.closedPhaseDuration;
    // A timer that ends as it starts would switch phases again inside this call without end.
    if (duration <= 0.f) {
        if (!warnedAboutDuration) {
            engine::Log::Warning("The market phase timer needs a duration above 0; the phase ignores its timer.");
            warnedAboutDuration = true;
        }
        return;
    }
    // This overwrites a countdown still under way, so after ChangePhaseNow the new phase gets its
    // full duration.
    TimerManager::StartNewTimer(duration);
}

void MarketPhaseManager::OnTimerEnded() {
    auto& tuning = TimerPhaseParams();
    // ChangePhaseNow can enter a phase that ignores its timer while the old countdown still runs.
    // Its end is dropped here, or it would cut that phase short.
    if (currentMarketPhase == EMarketPhase::Closed && tuning.closedPhaseIgnoresTimer) return;
    if (currentMarketPhase == EMarketPhase::Open && tuning.openPhaseIgnoresTimer) return;
    ChangePhaseAndSetTimer();
}

void MarketPhaseManager::ChangePhaseNow() {
    if (auto* manager = Instance()) manager->ChangePhaseAndSetTimer();
}

bool MarketPhaseManager::IsInPhase(EMarketPhase phase) {
    auto* manager = Instance();
    return manager && manager->currentMarketPhase == phase;
}

int32_t MarketPhaseManager::DayCounter() {
    auto* manager = Instance();
    if (!manager) return -1;
    // With no stored value, the first read writes 0. It goes straight to the stored value, so
    // reading the counter does not fire OnDayCounterChanged.
    if (!SaveSystem::HasKey(DayCounterKey)) manager->dayCounter->SetValue(0);
    return manager->dayCounter->Value();
}

void MarketPhaseManager::SetDayCounter(int32_t value) {
    auto* manager = Instance();
    if (!manager) return;
    manager->dayCounter->SetValue(value);
    // Fires even when the value equals the old one.
    OnDayCounterChanged.Invoke();
}

TimerAndPhasesParameters& MarketPhaseManager::TimerPhaseParams() {
    return SceneParameters::GetSceneParameters().timerAndPhasesParameters;
}

void MarketPhaseManager::Describe(engine::Schema<MarketPhaseManager>& s) {
    s.Field("dayEndHappensOnPhase", &MarketPhaseManager::dayEndHappensOnPhase);
}

}  // namespace Quenlo::Tillbrook::Singletons

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::MarketPhaseManager,
                     "Quenlo.Tillbrook.Singletons.MarketPhaseManager", Quenlo::Utils::SingletonBase)
