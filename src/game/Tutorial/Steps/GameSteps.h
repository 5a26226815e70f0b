// The game's tutorial steps: each completes its step when it sees its one game event. Most listen only
// while their step runs; the subscriptions they hold for that end with the step or with the component.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Tutorials/StepBehaviour.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Tillbrook::Interactables {
// A forward declaration is enough for the Ref members below. A source file that uses the expansion
// itself has to include its header.
class ExpansionBuyable;
}

namespace Quenlo::Tillbrook::Tutorial {

// The shared shape: subscriptions taken when the step starts are dropped when it ends.
class GameStepBehaviour : public Quenlo::Tutorials::StepBehaviour {
protected:
    // The hook for events that must be heard before the step starts. It is empty so that a step
    // which listens only while running can leave it alone and subscribe in StartStep.
    void StepSubscribeEvents() override {}
    void StepUnsubscribeEvents() override { whileRunning.clear(); }
    void StartStep() override {}
    // An override replaces this body, so a subclass with its own EndStep must call this one or
    // clear whileRunning itself. Otherwise its handlers stay subscribed after the step has ended.
    // Clearing again in StepUnsubscribeEvents does no harm, as the vector is then empty.
    void EndStep() override { whileRunning.clear(); }
    // `handler` runs on each raise of `event` until the step ends.
    template <class... Args, class F>
    void WhileRunning(engine::Event<Args...>& event, F handler) {
        // The handle has to be stored, because the subscription lasts only as long as it is held.
        // Nothing checks for duplicates: two calls for one event before the next clear make the
        // handler run twice for each raise.
        whileRunning.push_back(event.Add(typename engine::Event<Args...>::Handler(std::move(handler))));
    }
    // False while no step is bound, so callers need no null test of their own.
    bool StepIsCurrent() const { return step && step->IsActive(); }

    // Holds one handle for each WhileRunning call since the last clear. A subscription kept in a
    // member of its own is not covered by the clears above.
    std::vector<engine::Subscription> whileRunning;
};

// A step with no fields that listens only while it runs; its StartStep subscribes.
#define TILLBROOK_EVENT_STEP(Name)                     \
    class Name : public GameStepBehaviour {            \
    public:                                            \
        static void Describe(engine::Schema<Name>&) {} \
                                                       \
    protected:                                         \
        void StartStep() override;                     \
    };

// The macro only declares StartStep, so each step made with it needs its own definition of that
// method in a source file. A step that gains an authored field has to be written out as a class,
// since the macro's Describe registers nothing.
TILLBROOK_EVENT_STEP(OpenMarketStepBehaviour)

class WaitEndOfDayStepBehaviour : public GameStepBehaviour {
public:
    // For authored wiring: completes when the market is already closed.
    void CheckIfAlreadyClosed(Quenlo::Tutorials::Step* step, int32_t value);
    static void Describe(engine::Schema<WaitEndOfDayStepBehaviour>&) {}

protected:
    void StartStep() override;
};

TILLBROOK_EVENT_STEP(FillShelvesStepBehaviour)

class GrabBoxesStepBehaviour : public GameStepBehaviour {
public:
    int32_t grabXBoxes = 1;
    static void Describe(engine::Schema<GrabBoxesStepBehaviour>& s);

protected:
    void StartStep() override;
};

TILLBROOK_EVENT_STEP(ExpandMarketStepBehaviour)

TILLBROOK_EVENT_STEP(EndOfWaveStepBehaviour)

TILLBROOK_EVENT_STEP(HelpCashierStepBehaviour)

class CashierStepBehaviour : public GameStepBehaviour {
public:
    static void Describe(engine::Schema<CashierStepBehaviour>&) {}

protected:
    void StepSubscribeEvents() override;
    // Replaces the base version, which clears whileRunning. The inherited EndStep still does that
    // when the step ends.
    void StepUnsubscribeEvents() override;
    void StartStep() override;

private:
    void PlayerIn();
    // Does not ask whether the step is current, so the flag follows the player's leaving even when
    // the step is not running.
    void PlayerLeft() { playerInCashier = false; }
    bool playerInCashier = false;
};

class CashierPayoutStepBehaviour : public GameStepBehaviour {
public:
    bool onlyPlayerServed = true;
    static void Describe(engine::Schema<CashierPayoutStepBehaviour>& s);

protected:
    void StartStep() override;
};

class CollectMoneyStepBehaviour : public GameStepBehaviour {
public:
    engine::Ref<Interactables::ExpansionBuyable> onlyNextAfterEnoughMoneyToBuyThis;
    int32_t MoneyCollected() const { return moneyCollected; }
    static void Describe(engine::Schema<CollectMoneyStepBehaviour>& s);

protected:
    void StepSubscribeEvents() override;
    void EndStep() override;

private:
    // Kept apart from whileRunning, so neither of the base class's clears ends it. It lasts until
    // it is reset by itself or the component is destroyed.
    engine::Subscription collects;
    int32_t moneyCollected = 0;
};

class UpgradeBoughtStepBehaviour : public GameStepBehaviour {
public:
    engine::Ref<Quenlo::Upgrades::Upgrade> upgrade;
    static void Describe(engine::Schema<UpgradeBoughtStepBehaviour>& s);

protected:
    void StartStep() override;
};

class UpgradeStepBehaviour : public GameStepBehaviour {
public:
    engine::Ref<Quenlo::Upgrades::Upgrade> upgrade;
    bool closingUpgradeScreenEndsTutorial = false;

    // Static, so one event serves all steps of this class. It carries no arguments, and a listener
    // cannot tell from it which step or upgrade raised it. The inline keyword lets the header
    // define it without a separate definition in a source file.
    static inline engine::Event<> OnStartNewUpgradeTutorial;
    static inline engine::Event<> OnEndedNewUpgradeTutorial;

    static void Describe(engine::Schema<UpgradeStepBehaviour>& s);

protected:
    void SetUp() override;
    void StartStep() override;
    void EndStep() override;
};

class DragToMoveStepBehaviour : public GameStepBehaviour {
public:
    static void Describe(engine::Schema<DragToMoveStepBehaviour>&) {}

protected:
    void StepSubscribeEvents() override;
    // Takes the place of the base clear, as in CashierStepBehaviour; whileRunning is still emptied
    // by the inherited EndStep.
    void StepUnsubscribeEvents() override;
    void StartStep() override;

private:
    void Tapped();
    void ReleaseMovement();
    void OnStepCompleted(Quenlo::Tutorials::Step* completed);

    engine::Ref<Quenlo::Tutorials::Tutorial> watched;
    bool heldMovement = false;
};

class WaitForExpansionMoneyStepBehaviour : public GameStepBehaviour {
public:
    engine::Ref<Interactables::ExpansionBuyable> expansionToWaitFor;
    engine::Ref<Quenlo::Bank::Resource> currency;
    static void Describe(engine::Schema<WaitForExpansionMoneyStepBehaviour>& s);

protected:
    void StartStep() override;

private:
    bool EnoughMoney() const;
    void Check();
};

class WaitForCustomersStepBehaviour : public GameStepBehaviour {
public:
    float tutorialSpawnDelay = 1.f;
    int32_t spawnXCustomersForTutorial = 4;

    // Returns the configured number, not the count in customersOnQueue: with the default it is 4
    // however many have queued.
    int32_t TutorialCustomersAmount() const { return spawnXCustomersForTutorial; }
    void CheckSpawnTutorialWave();
    static void Describe(engine::Schema<WaitForCustomersStepBehaviour>& s);

protected:
    void StartStep() override;

private:
    int32_t customersOnQueue = 0;
};

class RefillShelvesStepBehaviour : public GameStepBehaviour {
public:
    // Marks the step done when every shelf is already full; it completes on the next frame it is current.
    void CheckIfAlreadyFull(Quenlo::Tutorials::Step* step);
    // Reports the mark, not the state of the tutorial step. It can be true while the step has yet
    // to advance, because completion waits for a later frame.
    bool IsCompleted() const { return isCompleted; }
    static void Describe(engine::Schema<RefillShelvesStepBehaviour>&) {}

protected:
    void StartStep() override;
    void Update() override;

private:
    void MarkCompleted();
    bool isCompleted = false;
    // Kept beside the flag because the flag alone cannot tell whether a frame has passed since the
    // shelves were found full.
    uint64_t completedAtFrame = 0;
};

}  // namespace Quenlo::Tillbrook::Tutorial

namespace Quenlo::Tillbrook {

class CleaningStepBehaviour : public Tutorial::GameStepBehaviour {
public:
    static inline engine::Event<> OnStartCleaningTutorial;
    static void Describe(engine::Schema<CleaningStepBehaviour>&) {}

protected:
    void StartStep() override;
};

class DragToCleanStepBehaviour : public Tutorial::GameStepBehaviour {
public:
    // The matching start event belongs to CleaningStepBehaviour, so a listener that needs both
    // ends of the cleaning tutorial subscribes to two classes.
    static inline engine::Event<> OnEndedCleaningTutorial;
    static void Describe(engine::Schema<DragToCleanStepBehaviour>&) {}

protected:
    void StartStep() override;
    void EndStep() override;
};

// Starts its own tutorial once franchise money may be collected, and completes on the collection.
class CollectFranchiseMoneyStepBehaviour : public Tutorial::GameStepBehaviour {
public:
    static inline engine::Event<> OnFranchiseTutorialStarted;
    static inline engine::Event<> OnFranchiseTutorialEnded;
    static void Describe(engine::Schema<CollectFranchiseMoneyStepBehaviour>&) {}

protected:
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;

private:
    void StartCheck();
    void Collected();
    // These are not in whileRunning, so the inherited EndStep leaves them alone. collectAllowed
    // has to be live before the step runs, since it is what leads to the tutorial being started.
    engine::Subscription collectAllowed, collected;
};

}  // namespace Quenlo::Tillbrook
