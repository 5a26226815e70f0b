// The game's side tutorials: each starter starts its tutorial when the situation it teaches arises, and
// the upgrade reset keeps chosen upgrades at their first level until a tutorial is done.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Tutorials/TutorialBehaviour.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Tillbrook::Interactables {
class ExpansionBuyable;
}

namespace Quenlo::Tillbrook {

// Its subscriptions live from creation to destruction.
class GameTutorialBehaviour : public Quenlo::Tutorials::TutorialBehaviour {
protected:
    void SubscribeEvents() override {}
    void UnSubscribeEvents() override { subscriptions.clear(); }
    bool NeitherStartedNorDone() const;
    std::vector<engine::Subscription> subscriptions;
};

// Once the market is open, stocked and its queues are long, and no other tutorial runs.
class HelpCashierTutorialBehaviour : public GameTutorialBehaviour {
public:
    int32_t customersInQueueThreshold = 8;
    static void Describe(engine::Schema<HelpCashierTutorialBehaviour>& s);

protected:
    void SubscribeEvents() override;

private:
    void Check();
};

class UpgradeTutorialBehaviour : public GameTutorialBehaviour {
public:
    engine::Ref<Quenlo::Upgrades::Upgrade> upgrade;
    bool onlyShowsIfEnoughMoneyToBuyUpgrade = false;
    engine::Ref<Quenlo::Bank::Resource> currency;
    static void Describe(engine::Schema<UpgradeTutorialBehaviour>& s);

protected:
    void SubscribeEvents() override;

private:
    void Check();
};

// Starts once its expansion is fully paid for.
class ExpansionTutorialBehaviour : public GameTutorialBehaviour {
public:
    engine::Ref<Interactables::ExpansionBuyable> buyable;
    bool onlyShowsIfEnoughMoneyToBuyUpgrade = false;
    engine::Ref<Quenlo::Bank::Resource> currency;
    static void Describe(engine::Schema<ExpansionTutorialBehaviour>& s);

protected:
    void SubscribeEvents() override;

private:
    void Check();
};

// At the first dirt that spawns.
class CleaningTutorialBehaviour : public GameTutorialBehaviour {
public:
    static void Describe(engine::Schema<CleaningTutorialBehaviour>&) {}

protected:
    void SubscribeEvents() override;
};

class ResetUpgradeIfTutorialNotDone : public engine::Behaviour {
public:
    std::vector<engine::Ref<Quenlo::Upgrades::Upgrade>> upgrades;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    static void Describe(engine::Schema<ResetUpgradeIfTutorialNotDone>& s);

protected:
    void OnEnable() override;
};

}  // namespace Quenlo::Tillbrook
