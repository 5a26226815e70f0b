/*
 * Uses the level of one upgrade as the index of the current market and raises that level to move
 * on. The static methods look up the singleton and cope with its absence, while the transition
 * itself runs as a routine on the instance. That routine announces the change, optionally pauses
 * the game, waits and only then raises the level, so listeners have the whole delay to finish
 * their work.
 */
#include "src/game/NewMarkets/MarketStageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"

namespace Quenlo::Tillbrook::NewMarkets {

using Quenlo::Utils::States::StateMachineAnchor;

bool MarketStageManager::SetUp() {
    const bool result = Singleton::SetUp();
    if (!InstanceIsValid())
        engine::Log::Error("{0} needs a valid and not-empty reference to a MarketStages SO.", Owner().Name());
    return result;
}

int32_t MarketStageManager::CurrentStageIndex() {
    auto* manager = Instance();
    auto* upgrade = manager ? manager->marketUpgrade.Get() : nullptr;
    // With no manager or upgrade this and LastStageIndex() both give -1, so IsInFirstStage() and
    // IsInLastStage() are then both true, while IsNextStageUnlocked() is false.
    return upgrade ? upgrade->Level() : -1;
}

int32_t MarketStageManager::LastStageIndex() {
    auto* manager = Instance();
    auto* upgrade = manager ? manager->marketUpgrade.Get() : nullptr;
    return upgrade ? upgrade->MaxLevel() : -1;
}

// The argument is ignored. True means that the transition has been started, not that the level has
// risen, which happens only after the delay.
bool MarketStageManager::TryAdvanceToNextStage(bool) {
    auto* manager = Instance();
    if (!manager) return false;
    manager->StartRoutine(manager->TransitionToNextStage());
    return true;
}

void MarketStageManager::ResetStageProgress() {
    auto* manager = Instance();
    if (!manager) return;
    if (auto* upgrade = manager->marketUpgrade.Get()) upgrade->ResetLevel();
    // Raised even when no upgrade is assigned, as long as a manager exists.
    OnProgressReset.Invoke();
}

engine::Routine MarketStageManager::TransitionToNextStage() {
    // Announced before the pause and the wait, so listeners such as the franchise button can stop
    // new collections while the level is still the old one.
    OnTransitionStart.Invoke();
    if (pauseGameDuringTransition) StateMachineAnchor::Active<Quenlo::Levels::PauseState>();
    // A pause may hold the time scale at 0; a scaled wait would then never end.
    co_await engine::UnscaledSeconds{secondsDelayBeforeSceneTransition};
    if (auto* upgrade = marketUpgrade.Get()) upgrade->IncreaseLevel();
}

// Checks affordability and takes the cost, but leaves the level as it is. False means that nothing
// was spent.
bool MarketStageManager::TryAcquireMarket() {
    auto* attribute = marketScenesAttribute.Get();
    auto* upgrade = attribute ? attribute->Upgrade() : nullptr;
    if (!upgrade || !upgrade->HasCurrencyToBuyNextLevel()) return false;
    auto* cost = upgrade->CostAttribute();
    auto* currency = upgrade->Currency();
    if (cost && currency) currency->Spend(cost->Value());
    return true;
}

void MarketStageManager::Describe(engine::Schema<MarketStageManager>& s) {
    s.Field("secondsDelayBeforeSceneTransition", &MarketStageManager::secondsDelayBeforeSceneTransition)
        .Field("pauseGameDuringTransition", &MarketStageManager::pauseGameDuringTransition)
        .Field("sceneChanger", &MarketStageManager::sceneChanger)
        .Field("marketUpgrade", &MarketStageManager::marketUpgrade)
        .Field("marketScenesAttribute", &MarketStageManager::marketScenesAttribute);
}

}  // namespace Quenlo::Tillbrook::NewMarkets

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarkets::MarketStageManager,
                     "Quenlo.Tillbrook.NewMarkets.MarketStageManager", Quenlo::Utils::SingletonBase)
