/*
 * Follows the market phase and raises the static events that masks, glows and lamps listen to. A
 * phase change passes the tutorial gate and the comparison with the remembered phase, then starts
 * a Transition, which raises the start event, waits, and raises the end event. Start brings the
 * look in line with the phase already in force, or forces day while the gate holds.
 */
#include "src/game/DayNightCycle/CycleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/game/Singletons/MarketPhaseManager.h"

namespace Quenlo::Tillbrook::DayNightCycle {

using Singletons::EMarketPhase;
using Singletons::MarketPhaseManager;

bool CycleManager::SetUp() {
    // When the base class refuses this instance, it must not subscribe to the phase event.
    if (!Singleton::SetUp()) return false;
    MarketPhaseManager::OnMarketPhaseChanged.Add(this, &CycleManager::MarketPhaseChanged);
    // Without its tutorial the gate could never be read; the cycle then simply follows the phase.
    if (!tutorial)
        engine::Log::Error("{}'s CycleManager has no tutorial: day and night follow the phase from the start.",
                           Owner().Name());
    return true;
}

void CycleManager::OnDestroy() {
    MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &CycleManager::MarketPhaseChanged);
}

bool CycleManager::IsHeldAtDay() const {
    auto* t = tutorial.Get();
    // A missing or finished tutorial lifts the gate whatever the state of the step.
    if (!t || t->IsDone()) return false;
    auto* step = forceDayUntilAfterTutorialStep.Get();
    // With no step set, the gate holds until the whole tutorial is done; with one, completing that
    // step is enough.
    return !step || !step->IsComplete();
}

void CycleManager::Start() {
    if (!IsHeldAtDay()) {
        auto* phases = MarketPhaseManager::Instance();
        // Without a phase manager this passes None, which equals the initial oldPhase and so
        // starts nothing.
        MarketPhaseChanged(phases ? phases->CurrentMarketPhase() : EMarketPhase::None);
        return;
    }
    ForceDay();
    // Day is already showing, so an Open reported after the gate lifts starts no second change to
    // day, while Closed still starts the night.
    oldPhase = EMarketPhase::Open;
}

void CycleManager::MarketPhaseChanged(EMarketPhase phase) {
    // A phase that arrives while the gate holds is dropped without being remembered.
    if (IsHeldAtDay() || phase == oldPhase) return;
    // Phases other than Closed and Open are remembered too, but start no transition.
    oldPhase = phase;
    if (phase == EMarketPhase::Closed) StartNight();
    if (phase == EMarketPhase::Open) StartDay();
}

void CycleManager::StartDay() { StartRoutine(Transition(true, delayToDay)); }
void CycleManager::StartNight() { StartRoutine(Transition(false, delayToNight)); }
void CycleManager::ForceDay() { OnDay.Invoke(); }
void CycleManager::ForceNight() { OnNight.Invoke(); }

// Never cancelled: a phase change meanwhile runs a second transition beside this one.
engine::Routine CycleManager::Transition(bool toDay, float delay) {
    if (logging) engine::Log::Info(toDay ? "Starting Day" : "Starting Night");
    (toDay ? OnStartDay : OnStartNight).Invoke(delay);
    // Listeners received the same delay with the start event, so their fades span this wait.
    co_await engine::Seconds{delay};
    if (logging) engine::Log::Info(toDay ? "On Day" : "On Night");
    (toDay ? OnDay : OnNight).Invoke();
}

void CycleManager::Describe(engine::Schema<CycleManager>& s) {
    s.Field("delayToDay", &CycleManager::delayToDay)
        .Field("delayToNight", &CycleManager::delayToNight)
        .Field("forceDayUntilAfterTutorialStep", &CycleManager::forceDayUntilAfterTutorialStep)
        .Field("logging", &CycleManager::logging)
        .Field("tutorial", &CycleManager::tutorial)
        .Method("StartDay", &CycleManager::StartDay)
        .Method("StartNight", &CycleManager::StartNight)
        .Method("ForceDay", &CycleManager::ForceDay)
        .Method("ForceNight", &CycleManager::ForceNight);
}

}  // namespace Quenlo::Tillbrook::DayNightCycle

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::DayNightCycle::CycleManager, "Quenlo.Tillbrook.DayNightCycle.CycleManager",
                     Quenlo::Utils::SingletonBase)
