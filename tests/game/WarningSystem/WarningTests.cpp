// The warning queue and its triggers and arrow: the order with ties and removes, which sender adds and
// removes a warning, what a disabled or destroyed trigger leaves queued, and where the arrow points and
// when it hides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/game/Tutorial/BuyNewSectorStepBehaviour.h"
#include "src/game/Tutorial/NewMarketStepBehaviour.h"
#include "src/game/Tutorial/Steps/GameSteps.h"
#include "src/game/WarningSystem/Warning.h"
#include "src/game/WarningSystem/WarningQueueVisual.h"
#include "src/game/WarningSystem/WarningTriggerer.h"

namespace {

using Quenlo::Tillbrook::WarningSystem::Warning;
using Quenlo::Tillbrook::WarningSystem::WarningQueue;
using Quenlo::Tillbrook::WarningSystem::WarningQueueVisual;
using Quenlo::Tillbrook::WarningSystem::WarningTriggerer;
using Quenlo::Tutorials::Step;
using Quenlo::Tutorials::Tutorial;
using Quenlo::Utils::GameEvent;

// Builds one queue, one authored warning and a two-step tutorial, then raises game events by hand
// and checks what ends up queued. A trigger answers its add event by queueing its own copy of the
// warning, and its remove event by taking that copy off, if the sender suits it. Adds are ignored
// until the tutorial is done, so tests that expect a trigger's warning run FinishTutorial first.
// The arrow visual follows the top of the same queue and the tutorial's index. Queue changes are
// visible at once, while the arrow's turning and hiding are checked after a runtime step.
class WarningTest : public engine::testing::RuntimeTest {
protected:
    WarningTest() {
        rt().CreateScene("Main");
        queue = rt().CreateAsset<WarningQueue>("Warnings");
        needsBox = rt().CreateAsset<GameEvent>("NeedsBox");
        noLongerNeedsBox = rt().CreateAsset<GameEvent>("NoLongerNeedsBox");
        boxIcon = rt().CreateAsset<engine::Sprite>("BoxIcon");
        boxWarning = MakeWarning("BoxWarning", 10, boxIcon);
        tutorial = rt().CreateAsset<Tutorial>("Main");
        // With two steps, index 0 is "Shelf", 1 is "Cashier" and 2, the step count, means done.
        for (const char* name : {"Shelf", "Cashier"}) {
            auto* step = rt().CreateAsset<Step>(name);
            step->tutorial.Reset(tutorial);
            tutorial->AddStep(step);
        }
    }
    // Ends the runtime while this class's members still exist, before the base fixture's own
    // destructor runs. The raw pointers below must not be used after this.
    ~WarningTest() override { runtime_.reset(); }

    Warning* MakeWarning(const std::string& name, int32_t priority, engine::Sprite* icon = nullptr) {
        auto* w = rt().CreateAsset<Warning>(name);
        w->priority = priority;
        w->warningIcon.Reset(icon);
        return w;
    }

    // Adds on `add`, removes on `remove` (the stock-area channels unless given).
    WarningTriggerer* MakeTrigger(const std::string& name, engine::Vec3 at = engine::Vec3(0.f),
                                  GameEvent* add = nullptr, GameEvent* remove = nullptr) {
        auto& o = rt().CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.SetActive(false);  // fields first, then the subscriptions of OnEnable
        auto* t = o.AddComponent<WarningTriggerer>();
        // Every trigger shares this one asset, so a trigger that wrote its lowered priority into
        // the asset would spoil the copies made after it.
        t->warningToTrigger.Reset(boxWarning);
        t->addToQueue.Reset(queue);
        t->addToQueueEvents.emplace_back(add ? add : needsBox);
        t->removeFromQueueEvents.emplace_back(remove ? remove : noLongerNeedsBox);
        t->tutorial.Reset(tutorial);
        o.SetActive(true);
        return t;
    }

    // Any distinct object can be a sender; a plain behaviour is enough, because triggers only
    // compare it with the one they listen for.
    engine::Object* Sender(const std::string& name) {
        return rt().CreateObject(name).AddComponent<engine::Behaviour>();
    }

    // Two triggers on the stock-area channels, each hearing only its own sender.
    struct Pair {
        WarningTriggerer *first, *second;
        engine::Object *firstSender, *secondSender;
    };
    // The filters are set after MakeTrigger has already activated both triggers, so the tests rely
    // on onlyFromThisObject being read when an event arrives and not when the trigger subscribes.
    Pair TwoTriggers(const std::string& first, const std::string& second) {
        Pair p{MakeTrigger(first), MakeTrigger(second), Sender(first + "Sender"), Sender(second + "Sender")};
        p.first->onlyFromThisObject.Reset(p.firstSender);
        p.second->onlyFromThisObject.Reset(p.secondSender);
        return p;
    }

    // Puts the index one past the last step: with two steps that is 2, the "done" state.
    void FinishTutorial() { tutorial->SetIndex(tutorial->StepCount()); }

    // Priorities of the queue from the one shown first.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        const auto& list = queue->DebugList();
        // The warning shown first sits at the back of the list, so it is read in reverse. Each
        // entry becomes "name:priority", which lets one comparison check both order and priority.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            out.push_back((*it)->Name() + ":" + std::to_string((*it)->Priority()));
        return out;
    }

    WarningQueue* queue = nullptr;
    GameEvent* needsBox = nullptr;
    GameEvent* noLongerNeedsBox = nullptr;
    engine::Sprite* boxIcon = nullptr;
    Warning* boxWarning = nullptr;
    Tutorial* tutorial = nullptr;
};

// Uses the queue alone, with no trigger or tutorial. Adding 5, 9, 5, 1 must show b, a, c, d: a
// stays ahead of c because it came first.
TEST_F(WarningTest, QueueShowsHighestPriorityFirstAndTheEarlierAmongEqualsAndRemovesByIdentity) {
    int added = 0, removed = 0;
    Keep(queue->OnWarningAdded.Add([&] { ++added; }));
    Keep(queue->OnWarningRemoved.Add([&] { ++removed; }));
    Warning* a = MakeWarning("a", 5);
    Warning* b = MakeWarning("b", 9);
    Warning* c = MakeWarning("c", 5);
    Warning* d = MakeWarning("d", 1);
    for (Warning* w : {a, b, c, d}) EXPECT_TRUE(queue->Add(w));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"b:9", "a:5", "c:5", "d:1"}));
    EXPECT_EQ(queue->Top(), b);
    EXPECT_FALSE(queue->Add(a)) << "the same warning twice";
    EXPECT_FALSE(queue->Add(nullptr));
    // Four adds succeeded; the duplicate and the null were refused and must not notify.
    EXPECT_EQ(added, 4);

    EXPECT_TRUE(queue->Remove(c)) << "c, not a, although both have priority 5";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"b:9", "a:5", "d:1"}));
    EXPECT_FALSE(queue->Remove(c));
    // This one has b's priority, 9, but was never queued. A remove that searched by priority would
    // wrongly take b out.
    EXPECT_FALSE(queue->Remove(MakeWarning("stranger", 9)));
    // Only c's removal counts, as the two refused removes stay silent.
    EXPECT_EQ(removed, 1);
    for (Warning* w : {a, b, d}) queue->Remove(w);
    EXPECT_EQ(queue->WarningsOnQueue(), 0);
    // An empty queue gives null for its top, which callers have to expect.
    EXPECT_EQ(queue->Top(), nullptr);
}

TEST_F(WarningTest, TriggersOfOneAssetQueueCopiesInTurnAndOnlyTheirOwnSenderRemovesThem) {
    FinishTutorial();
    // The bindings follow the order of Pair's fields: both triggers first, then their senders.
    auto [first, second, area1, area2] = TwoTriggers("StockArea1", "StockArea2");

    needsBox->Raise();  // no sender: the sender-carrying notification is not raised
    EXPECT_EQ(queue->WarningsOnQueue(), 0);
    needsBox->Raise(area1);
    needsBox->Raise(area2);
    // The first copy finds the queue empty and keeps 10; the second finds one warning there and
    // gets 10 - 1 = 9. The names join the asset's name and the trigger's, so the copies can be
    // told apart.
    ASSERT_EQ(Shown(), (std::vector<std::string>{"BoxWarning_StockArea1:10", "BoxWarning_StockArea2:9"}));
    // A copy points at the object of the trigger that made it, which is what the arrow later aims
    // at.
    EXPECT_EQ(queue->Top()->PointTowardsTransform(), &first->Owner());
    EXPECT_EQ(boxWarning->priority, 10) << "the authored asset is never changed";

    needsBox->Raise(area1);  // owns a copy already
    EXPECT_EQ(queue->WarningsOnQueue(), 2);

    noLongerNeedsBox->Raise(area2);  // the first trigger hears it too, from a sender not its own
    EXPECT_EQ(Shown(), (std::vector<std::string>{"BoxWarning_StockArea1:10"}));
    EXPECT_EQ(first->WarningSpawned(), queue->Top());
    // A null sender does not match area1 either, so the remaining copy stays.
    noLongerNeedsBox->Raise(nullptr);
    EXPECT_EQ(queue->WarningsOnQueue(), 1);
    noLongerNeedsBox->Raise(area1);
    EXPECT_EQ(queue->WarningsOnQueue(), 0);
    // The trigger must forget its copy once it is removed, or it would still count as owning one
    // and ignore the next add.
    EXPECT_EQ(first->WarningSpawned(), nullptr);
}

// The queue used to hold one warning per priority: a copy whose lowered priority met a queued one was
// refused while its trigger kept it, and that trigger's remove then deleted the other trigger's warning.
TEST_F(WarningTest, ACopyOfAnEqualPriorityIsQueuedAndEachRemoveTakesOnlyItsOwn) {
    FinishTutorial();
    queue->Add(MakeWarning("Cashier", 9));  // already queued: the next box copy is lowered to 10 - 1 = 9
    auto* area = MakeTrigger("StockArea");
    // This trigger has no onlyFromThisObject, so it accepts whichever sender raises the event.
    engine::Object* sender = Sender("Area");
    needsBox->Raise(sender);
    // Both have priority 9, so the later arrival goes behind "Cashier" instead of being refused.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Cashier:9", "BoxWarning_StockArea:9"}));
    ASSERT_NE(area->WarningSpawned(), nullptr);
    // The trigger takes out the very copy it holds, so the other warning of priority 9 is
    // untouched.
    noLongerNeedsBox->Raise(sender);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Cashier:9"}));
}

TEST_F(WarningTest, NothingIsRaisedUntilTheTutorialIsDoneAndTheEditorListsFollowAddAndRemove) {
    auto* area = MakeTrigger("StockArea");
    engine::Object* sender = Sender("Area");
    std::vector<std::string> lists;
    Keep(area->afterWarningAdded.AddListener([&] { lists.push_back("added"); }));
    Keep(area->afterWarningRemoved.AddListener([&] { lists.push_back("removed"); }));
    // At index 0 the tutorial is running, so the raise below must neither queue anything nor leave
    // the trigger holding a copy.
    tutorial->StartTutorial();
    needsBox->Raise(sender);
    EXPECT_EQ(queue->WarningsOnQueue(), 0);
    EXPECT_EQ(area->WarningSpawned(), nullptr);

    FinishTutorial();
    needsBox->Raise(sender);
    noLongerNeedsBox->Raise(sender);
    // One entry of each kind is the whole record: the raise ignored during the tutorial must not
    // have reached the listeners.
    EXPECT_EQ(lists, (std::vector<std::string>{"added", "removed"}));
    EXPECT_EQ(queue->WarningsOnQueue(), 0);
}

// Kept gets priority 10 and Gone gets 9, in the order their senders raise the event.
TEST_F(WarningTest, ADisabledTriggerKeepsItsCopyAndADestroyedOneTakesItOut) {
    FinishTutorial();
    auto [kept, gone, a, b] = TwoTriggers("Kept", "Gone");
    needsBox->Raise(a);
    needsBox->Raise(b);
    ASSERT_EQ(queue->WarningsOnQueue(), 2);

    kept->SetEnabled(false);
    noLongerNeedsBox->Raise(a);
    EXPECT_EQ(queue->WarningsOnQueue(), 2) << "disabled: not listening, the copy stays";
    // Enabling the trigger again restores its subscriptions, and it still knows its copy, so the
    // same remove now works.
    kept->SetEnabled(true);
    noLongerNeedsBox->Raise(a);
    // The copy left behind keeps the 9 it was given; priorities are not worked out again when the
    // queue shrinks.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"BoxWarning_Gone:9"}));

    // No remove event is raised here: destroying the owner alone has to clear the copy, and the
    // step lets the destruction complete before the check.
    rt().Destroy(&gone->Owner());
    rt().Step(0.02);
    EXPECT_EQ(queue->WarningsOnQueue(), 0);
}

// Adds the visual on a parent object, with the arrow and the icon as its children. The visual
// turns the parent but switches only the child arrow off, so its own object stays active while the
// arrow is hidden.
class WarningArrowTest : public WarningTest {
protected:
    WarningArrowTest() {
        auto& player = rt().CreateObject("Player");
        auto& arrowOwner = rt().CreateObject("WarningArrow", &player.GetTransform());
        arrow = &rt().CreateObject("Arrow", &arrowOwner.GetTransform());
        icon = rt().CreateObject("Icon", &arrowOwner.GetTransform()).AddComponent<engine::SpriteRenderer>();
        // The visual is added while its object is inactive, so its references are filled in before
        // it is enabled.
        arrowOwner.SetActive(false);
        visual = arrowOwner.AddComponent<WarningQueueVisual>();
        visual->queue.Reset(queue);
        visual->arrowObject.Reset(arrow);
        visual->warningSprite.Reset(icon);
        visual->showAtStep.Reset(tutorial->steps[1].Get());
        arrowOwner.SetActive(true);
        // Comes after activation, so the visual is already in place when the index changes, and
        // each test starts with warnings allowed to show.
        FinishTutorial();
        rt().Step(0.02);
    }

    WarningQueueVisual* visual = nullptr;
    engine::SceneObject* arrow = nullptr;
    engine::SpriteRenderer* icon = nullptr;
};

TEST_F(WarningArrowTest, ArrowTurnsToTheTopWarningShowsItsIconAndHidesWhenNear) {
    auto* waiting = rt().CreateAsset<GameEvent>("CustomersAreWaiting");
    auto* attended = rt().CreateAsset<GameEvent>("CustomersBeingAttended");
    // The player stays at the origin, so a trigger's position is also its offset from the arrow.
    // The height of 5 is there to be ignored: aimed straight at it, forward.y would be about 0.45
    // and not 0.
    auto* far = MakeTrigger("StockArea", {0.f, 5.f, 10.f});
    auto* near = MakeTrigger("Cashier", {2.f, 0.f, 0.f}, waiting, attended);
    engine::Object* area = Sender("Area");
    engine::Object* counter = Sender("Counter");

    needsBox->Raise(area);
    EXPECT_EQ(visual->Pointer(), &far->Owner()) << "the pointer follows the queue at once";
    EXPECT_EQ(icon->sprite.Get(), boxIcon);
    // The pointer and the icon changed during the raise, but the turn is made in the step.
    rt().Step(0.02);
    EXPECT_TRUE(arrow->ActiveSelf());
    const engine::Vec3 forward = visual->Owner().GetTransform().Forward();
    EXPECT_NEAR(forward.y, 0.f, 1e-4f) << "a turn about the vertical axis only";
    EXPECT_NEAR(forward.z, 1.f, 1e-4f);

    far->Owner().GetTransform().SetPosition({0.f, 0.f, 2.9f});
    rt().Step(0.02);
    EXPECT_FALSE(arrow->ActiveSelf()) << "nearer than 3 units";
    // The limit is tried from both sides: 2.9 units hides the arrow and 3.1 shows it. The warning
    // is not queued again, so the visual has to read the moved target afresh.
    far->Owner().GetTransform().SetPosition({-3.1f, 0.f, 0.f});
    rt().Step(0.02);
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_NEAR(visual->Owner().GetTransform().Forward().x, -1.f, 1e-4f);

    Quenlo::Tillbrook::BuyNewSectorStepBehaviour::OnStartNewSectorTutorial.Invoke();
    rt().Step(0.02);
    EXPECT_FALSE(arrow->ActiveSelf()) << "hidden while the new-sector tutorial runs";
    EXPECT_FALSE(icon->Enabled());
    Quenlo::Tillbrook::BuyNewSectorStepBehaviour::OnEndedNewSectorTutorial.Invoke();
    rt().Step(0.02);
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_TRUE(icon->Enabled());

    waiting->Raise(counter);  // queued second, one lower: the far warning keeps the arrow
    EXPECT_EQ(visual->Pointer(), &far->Owner());
    // Only the far trigger listens to this event; the near one removes on
    // "CustomersBeingAttended". The near copy therefore becomes the top.
    noLongerNeedsBox->Raise(area);
    EXPECT_EQ(visual->Pointer(), &near->Owner());
    rt().Step(0.02);
    EXPECT_FALSE(arrow->ActiveSelf()) << "the counter is 2 units away";
    near->Owner().GetTransform().SetPosition({0.f, 0.f, -8.f});
    rt().Step(0.02);
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_NEAR(visual->Owner().GetTransform().Forward().z, -1.f, 1e-4f);
}

// The warning is 10 units away, so only the empty queue can be what hides the arrow.
TEST_F(WarningArrowTest, EmptyQueueHidesTheArrowLateInTheSameFrame) {
    MakeTrigger("Far", {0.f, 0.f, 10.f});
    engine::Object* sender = Sender("S");
    needsBox->Raise(sender);
    rt().Step(0.02);
    ASSERT_TRUE(arrow->ActiveSelf());
    noLongerNeedsBox->Raise(sender);
    EXPECT_EQ(visual->Pointer(), nullptr);
    EXPECT_EQ(icon->sprite.Get(), nullptr);
    // Until this step the pointer and icon are already cleared, but the arrow object has not been
    // checked as hidden.
    rt().Step(0.02);
    EXPECT_FALSE(arrow->ActiveSelf());
}

// The queue stays empty throughout: whether warnings may show is a separate state from whether
// there is one to show.
TEST_F(WarningArrowTest, TutorialStepsAndTheTutorialNotificationsDecideWhetherWarningsShow) {
    using Quenlo::Tillbrook::NewMarketStepBehaviour;
    using Quenlo::Tillbrook::Tutorial::UpgradeStepBehaviour;
    struct Case {
        const char* what;
        int32_t index;  // -1 never started
        bool shows;
    };
    // showAtStep is the second step ("Cashier").
    for (Case c : {Case{"never started", -1, false}, Case{"at its step", 1, true}, Case{"before its step", 0, false},
                   Case{"done", 2, true}}) {
        tutorial->SetIndex(c.index);
        EXPECT_EQ(visual->IsShowingArrow(), c.shows) << c.what;
        EXPECT_EQ(icon->Enabled(), c.shows) << c.what;
    }
    // The first pair's end finds warnings already showing and must leave them so. The second
    // pair's end finds them hidden by the first pair's start and must show them again.
    for (auto [start, end] :
         {std::pair{&UpgradeStepBehaviour::OnStartNewUpgradeTutorial, &UpgradeStepBehaviour::OnEndedNewUpgradeTutorial},
          std::pair{&NewMarketStepBehaviour::OnNewMarketTutorialStarted,
                    &NewMarketStepBehaviour::OnNewMarketTutorialEnded}}) {
        end->Invoke();
        EXPECT_TRUE(visual->IsShowingArrow());
        start->Invoke();
        EXPECT_FALSE(visual->IsShowingArrow());
    }

    // Index 1 showed warnings in the table above. Without a step to compare with, the visual logs
    // and keeps the hidden state left by the last start event.
    visual->showAtStep.Reset();
    log.Clear();
    tutorial->SetIndex(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Show at step is null!"));
    EXPECT_FALSE(visual->IsShowingArrow()) << "unchanged";
}

}  // namespace
