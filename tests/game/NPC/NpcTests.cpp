// Hired staff: present exactly while hired, walking at the hire level's speed (held while paused), the
// helper's jobs in their order with arrivals, time-outs and the walk back, and the staff cashier.
#include <gtest/gtest.h>

#include <cmath>

#include "../Customers/CustomersFixture.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Interactables/DirtBit.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Market/ABSetter.h"
#include "src/game/NPC/NpcBehavior.h"
#include "src/game/NPC/NpcCashier.h"
#include "src/game/NPC/NpcHelper.h"
#include "src/game/NPC/NpcNavMeshMovement.h"
#include "src/game/Singletons/NpcManager.h"

namespace customerstest {
namespace {

using Interactables::DirtClumpBehavior;
using NPC::NpcBehavior;
using NPC::NpcCashier;
using NPC::NpcHelper;
using NPC::NpcNavMeshMovement;
using Quenlo::Upgrades::Upgrade;
using Singletons::NpcManager;

// Builds staff from parts and lets them work in simulated time, with hire levels as the switch: a
// level decides whether the object is active, how fast it walks and which jobs it may take. Hire
// makes the level tables, StaffBody the walking body, and MakeHelper and ShowPuddle the worker and
// something to mop. Bodies are wired while inactive and then woken; tests change the level, step
// frames, and record events to check the order and timing of jobs. The waypoints from MakeHelper
// are fixed, so the distances and times in the tests depend on them.
struct Jobs {
    bool stocker = true, mopping = true, trash = true;
    int from = 1;  // the first hire level with these jobs; none below it
};

class NpcTest : public CustomersTest {
protected:
    static constexpr Vec3 kHome{0.f, 0.f, 0.f};

    // In the scene before any staff wakes, so that they have a manager to register with.
    NpcTest() { Add<NpcManager>("Staff"); }

    // A hire upgrade whose level 0 is "not hired"; level n walks at speeds[n] and has the jobs of `jobs`
    // from level 1 on.
    Upgrade& Hire(const std::string& name, std::vector<float> speeds, Jobs jobs = {}) {
        auto* hire = rt().CreateAsset<Upgrade>(name);
        auto* speed = rt().CreateAsset<Quenlo::Upgrades::FloatAttribute>("Speed");
        speed->Initialize(hire);
        speed->hasStaticValues = true;
        // Indexed by level: {0, 3, 5} means 0 when not hired, 3 at level 1 and 5 at level 2.
        speed->staticAttributeValues = std::move(speeds);
        hire->attributes.emplace_back(speed);
        auto flag = [&](const char* attribute, bool on) {
            auto* a = rt().CreateAsset<Quenlo::Upgrades::BoolAttribute>(attribute);
            a->Initialize(hire);
            a->hasStaticValues = true;
            // `from` entries of false come first and then the flag: from = 1 gives {false, on},
            // from = 2 gives {false, false, on}.
            a->staticAttributeValues.assign(static_cast<size_t>(jobs.from), false);
            a->staticAttributeValues.push_back(on);
            hire->attributes.emplace_back(a);
        };
        // The helper is handed these only through the hire's attribute list, under these names.
        flag("IsStocker", jobs.stocker);
        flag("IsMopping", jobs.mopping);
        flag("IsTrashCollector", jobs.trash);
        return *hire;
    }

    engine::SceneObject& Point(Vec3 at) {
        auto& o = rt().CreateObject("Waypoint");
        o.GetTransform().SetPosition(at);
        return o;
    }

    // A staff body at `at`: a trigger capsule on a kinematic body with an agent, its root and movement.
    engine::SceneObject& StaffBody(Upgrade* hire, Vec3 at) {
        auto& o = rt().CreateObject("Npc");
        // Placed before it wakes, because the walk back returns to where the staff started.
        o.GetTransform().SetPosition(at);
        o.SetActive(false);
        auto* body = o.AddComponent<engine::CapsuleCollider>();
        // A trigger on a kinematic body reports contacts without being pushed about, which leaves
        // the movement to the agent.
        body->SetTrigger(true);
        body->SetRadius(0.35f);
        body->SetHeight(1.8f);
        // Half the height, so the capsule stands on the floor from 0 to 1.8.
        body->SetCenter({0.f, 0.9f, 0.f});
        o.AddComponent<engine::Rigidbody>()->isKinematic = true;
        o.AddComponent<engine::NavMeshAgent>()->radius = 0.3f;
        o.AddComponent<NpcBehavior>()->upgrade.Reset(hire);
        o.AddComponent<NpcNavMeshMovement>();
        // Returned inactive: the caller adds the role component first and then wakes the whole
        // object.
        return o;
    }

    // A helper of `product` at home, stock point at (-6, 0, 0), the sector walk past (6, 0, 4) and
    // (6, 0, -4), the trash route (0, 0, 6) then (0, 0, -6).
    NpcHelper& MakeHelper(Upgrade& hire, Quenlo::Bank::Resource* product) {
        auto& o = StaffBody(&hire, kHome);
        auto& detectorObject = rt().CreateObject("ShelfDetector", &o.GetTransform());
        // The 2 m box reaches 1 m around this point, which is at the height of the shelf spots
        // used in the tests (y 0.5), so standing on a waypoint is enough to meet a spot there.
        detectorObject.GetTransform().SetLocalPosition({0.f, 0.5f, 0.f});
        auto* box = detectorObject.AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(2.f));
        box->SetTrigger(true);
        auto* detector = detectorObject.AddComponent<ColliderHelper>();
        auto& trashObject = rt().CreateObject("TrashTrigger", &o.GetTransform());
        auto* trash = trashObject.AddComponent<engine::SphereCollider>();
        trash->SetTrigger(true);
        auto* helper = o.AddComponent<NpcHelper>();
        helper->resource.Reset(product);
        helper->stockWaypoint.Reset(&Point({-6.f, 0.f, 0.f}));
        helper->sectorWaypoints = {engine::Ref<engine::SceneObject>(&Point({6.f, 0.f, 4.f})),
                                   engine::Ref<engine::SceneObject>(&Point({6.f, 0.f, -4.f}))};
        helper->shelfDetector.Reset(detector);
        helper->trashCollectTrigger.Reset(trash);
        helper->trashCollectWaypoints = {engine::Ref<engine::SceneObject>(&Point({0.f, 0.f, 6.f})),
                                         engine::Ref<engine::SceneObject>(&Point({0.f, 0.f, -6.f}))};
        o.SetActive(true);
        // A hire at level 0 can switch the object off again as it wakes. For a helper that stays,
        // both colliders begin switched off, since they should be on only during the job that uses
        // them.
        if (o.ActiveSelf()) {
            detector->SetColliderEnabled(false);
            trash->SetEnabled(false);
        }
        return *helper;
    }

    // A puddle of `product`'s sector at `at`, shown at once; its bits float clear of the floor.
    DirtClumpBehavior& ShowPuddle(Quenlo::Bank::Resource* product, Vec3 at) {
        auto& o = rt().CreateObject("Puddle");
        o.GetTransform().SetPosition(at + Vec3(0.f, 1.f, 0.f));
        o.SetActive(false);
        for (int i = 0; i < 4; ++i) {
            auto& bit = rt().CreateObject("Bit", &o.GetTransform());
            // The bits lie 0.3 m apart with a radius of 0.05 m, so they do not overlap and are met
            // one after another.
            bit.GetTransform().SetLocalPosition({0.3f * static_cast<float>(i), 0.f, 0.f});
            auto* sphere = bit.AddComponent<engine::SphereCollider>();
            sphere->SetRadius(0.05f);
            sphere->SetTrigger(true);
            bit.AddComponent<Interactables::DirtBit>();
        }
        auto* puddle = o.AddComponent<DirtClumpBehavior>();
        puddle->sector.Reset(product);
        // Mopping pays into this resource, which lets a test read the reward from `money`.
        puddle->currency.Reset(money);
        // Waking comes last, when the bits, sector and currency are all set.
        o.SetActive(true);
        return *puddle;
    }

    static NpcNavMeshMovement& Walker(NpcHelper& h) { return *h.NpcMovement(); }
    // Simulated time in fixed steps of kFrame, so the timing checks do not depend on how fast the
    // machine runs.
    void Seconds(double s) { rt().StepSeconds(s, kFrame); }

    Quenlo::Bank::Resource* money = Product("Money");
};

TEST_F(NpcTest, TheHireLevelBringsTheStaffInAndOutAndSetsItsSpeed) {
    auto& hire = Hire("Helper", {0.f, 3.f, 5.f});
    // The hire is still at level 0, so the helper wakes, finds itself not hired and leaves.
    auto& helper = MakeHelper(hire, apple);
    auto& npc = helper.Owner();
    Seconds(0.1);
    EXPECT_FALSE(npc.ActiveSelf());
    EXPECT_TRUE(NpcManager::ListOfActiveNpcs()->empty());
    EXPECT_FALSE(NpcManager::IsHaveNPC(apple));

    hire.SetLevel(1);
    // Checked without stepping a frame: the level change itself must bring the staff in, and
    // ResetLevel below must take it out the same way.
    EXPECT_TRUE(npc.ActiveSelf());
    ASSERT_EQ(NpcManager::ListOfActiveNpcs()->size(), 1u);
    EXPECT_TRUE(NpcManager::IsHaveNPC(apple));
    // Having staff is judged by product, so a helper for apples does not count for pears.
    EXPECT_FALSE(NpcManager::IsHaveNPC(Product("Pear")));
    Seconds(0.1);
    EXPECT_FLOAT_EQ(Walker(helper).AgentSpeed(), 3.f);
    EXPECT_TRUE(NpcManager::Instance()->UnlockHelperOnScene);
    hire.SetLevel(2);
    EXPECT_FLOAT_EQ(Walker(helper).AgentSpeed(), 5.f);

    hire.ResetLevel();
    EXPECT_FALSE(npc.ActiveSelf());
    EXPECT_TRUE(NpcManager::ListOfActiveNpcs()->empty());
    EXPECT_FALSE(NpcManager::IsHaveNPC(apple));
}

TEST_F(NpcTest, APauseHoldsTheWalkAndAHireDuringItDoesNotDoubleTheSpeedAfter) {
    // All jobs are off, so no job sends the walker elsewhere while the test steers it.
    auto& hire = Hire("Helper", {0.f, 3.f, 5.f}, {false, false, false});
    hire.SetLevel(1);
    auto& helper = MakeHelper(hire, apple);
    Seconds(0.1);
    auto& walker = Walker(helper);
    // About 14 m away: at 3 m/s the walker is still under way after half a second, which the pause
    // needs.
    walker.GoToDestination({10.f, 0.f, 10.f});
    Seconds(0.5);
    ASSERT_TRUE(walker.IsMoving());
    Quenlo::Levels::PauseState::OnPause.Invoke();
    Quenlo::Levels::PauseState::OnPause.Invoke();  // twice in a row removes it once
    EXPECT_EQ(walker.AgentSpeed(), 0.f);
    // The new speed has to be remembered but not applied. After the resume the agent must walk at
    // 5, not at the old 3 and not at a sum of both.
    hire.SetLevel(2);
    EXPECT_EQ(walker.AgentSpeed(), 0.f) << "still paused";
    const Vec3 held = walker.GetTransform().Position();
    Seconds(1.0);
    // The small margin allows the agent to settle; at full speed it would have gone 3 m or more.
    EXPECT_LT(glm::distance(walker.GetTransform().Position(), held), 0.3f);
    Quenlo::Levels::ResumeState::OnResume.Invoke();
    EXPECT_FLOAT_EQ(walker.AgentSpeed(), 5.f);
    // A second resume in a row must not add the speed again.
    Quenlo::Levels::ResumeState::OnResume.Invoke();
    EXPECT_FLOAT_EQ(walker.AgentSpeed(), 5.f);
}

TEST_F(NpcTest, ArrivalIsToldNoSoonerThanASecondAndTheWalkBackTurnsToTheStart) {
    auto& hire = Hire("Helper", {0.f, 4.f}, {false, false, false});
    hire.SetLevel(1);
    auto& helper = MakeHelper(hire, apple);
    Seconds(0.1);
    auto& walker = Walker(helper);
    int arrived = 0;
    On(walker.OnReachedDestination, [&] { ++arrived; });
    // The goal is the spot it already stands on, so distance plays no part and only the minimum
    // wait is measured: nothing at 0.9 s, one arrival by 1.1 s.
    walker.GoToDestination(walker.GetTransform().Position());
    Seconds(0.9);
    EXPECT_EQ(arrived, 0);
    Seconds(0.2);
    EXPECT_EQ(arrived, 1);

    walker.GetTransform().SetEulerAngles({0.f, 0.f, 0.f});
    // About 7 m at 4 m/s takes under 2 s, so the 4 s below leave room for speeding up and slowing
    // down.
    walker.GoToDestination({5.f, 0.f, 5.f});
    Seconds(4.0);
    ASSERT_EQ(arrived, 2);
    EXPECT_LT(Flat(Pos(walker), {5.f, 0.f, 5.f}), 0.3f);
    walker.ReturnToSpawnPoint();
    Seconds(4.0);
    // The walk back is reported as an arrival like any other leg.
    EXPECT_EQ(arrived, 3);
    EXPECT_LT(Flat(Pos(walker), kHome), 0.3f);
    // Walking home from (5, 0, 5) faces the opposite way, so a heading near 0 shows that the
    // walker turned back to its starting direction after arriving.
    EXPECT_NEAR(walker.GetTransform().EulerAngles().y, 0.f, 1.f);
}

TEST_F(NpcTest, AHelperMopsFirstThenFillsItsLowSectorToFullThenWalksTheTrashRoute) {
    // No jobs at level 1, all three from level 2: the puddle is listed meanwhile.
    auto& hire = Hire("Helper", {0.f, 6.f, 6.f}, {true, true, true, 2});
    // Present but without jobs, so the helper can gather puddles on its list while it stays idle.
    hire.SetLevel(1);
    // Two shelves of its product along the sector walk at 1 of 10 (10 %), one shelf of another product.
    auto east = MakeShelf(apple, 10, 1, {{6.f, 0.5f, 4.f}}, {8.f, 0.f, 4.f});
    // Both apple shelves are at 10 percent, low enough to call for a fill; each has its spot on
    // one of the two sector waypoints.
    auto south = MakeShelf(apple, 10, 1, {{6.f, 0.5f, -4.f}}, {8.f, 0.f, -4.f});
    auto* pear = Product("Pear");
    auto other = MakeShelf(pear, 10, 1, {{6.f, 0.5f, 0.f}}, {8.f, 0.f, 0.f});
    SettleShelves();
    auto& elsewhere = ShowPuddle(pear, {-4.f, 0.f, 6.f});
    auto& puddle = ShowPuddle(apple, {-4.f, 0.f, -6.f});
    auto& helper = MakeHelper(hire, apple);
    std::vector<std::string> events;
    On(helper.OnStartCleanJob, [&] { events.push_back("clean"); });
    On(helper.OnCleanedPuddle, [&] { events.push_back("mopped"); });
    On(helper.OnFinishedCleanJob, [&] { events.push_back("clean done"); });
    On(helper.OnStartFillSectorJob, [&] { events.push_back("fill"); });
    On(helper.OnReachedStock, [&] { events.push_back("stock"); });
    On(helper.OnFilledSectorShelves, [&] { events.push_back("filled"); });
    int finished = 0;
    On(helper.OnAnyJobFinished, [&] { ++finished; });
    // Shown before the hire started listening: these two are not on its list.
    EXPECT_TRUE(helper.ClumpsToClean().empty());
    // Hiding and showing again repeats the appearance now that the helper is listening. The frames
    // between make sure the hidden state has taken effect.
    puddle.Owner().SetActive(false);
    elsewhere.Owner().SetActive(false);
    Seconds(0.1);
    puddle.Owner().SetActive(true);
    elsewhere.Owner().SetActive(true);
    Seconds(0.1);
    // Two puddles appeared, but the one in the pear sector is not this helper's to clean.
    ASSERT_EQ(helper.ClumpsToClean().size(), 1u);  // its own sector only
    EXPECT_FALSE(helper.IsBusyWithJob());

    hire.SetLevel(2);  // both the puddle and the low shelves call in the same frame: mopping wins
    Seconds(6.0);
    // Protects the two reads below, which would run past the end if the jobs had not started.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "clean");
    EXPECT_EQ(events[1], "mopped");
    EXPECT_TRUE(puddle.DirtAlreadyCleaned());
    EXPECT_FALSE(elsewhere.DirtAlreadyCleaned());
    // One reward for one puddle; the other is still dirty and pays nothing.
    EXPECT_EQ(money->CurrentValue(), 10);

    // After the fill: its walk back, then the trash route and back.
    std::vector<Vec3> route;
    bool afterFill = false;
    // Arrivals at the stock and the shelves come before this event and are left out, so the first
    // recorded stop is the walk back after the fill.
    On(helper.OnFilledSectorShelves, [&] { afterFill = true; });
    On(Walker(helper).OnReachedDestination, [&] {
        if (afterFill) route.push_back(Pos(helper));
    });
    bool triggerOn = false;
    // Ends at the fourth stop, or after 3600 steps so that a stuck helper fails the checks below
    // instead of hanging the test.
    for (int i = 0; i < 60 * 60 && route.size() < 4; ++i) {
        rt().Step(kFrame);
        // Sampled only once the helper is home from the fill, so what is seen belongs to the trash
        // round. It is gathered over the frames because the trigger is off again at the end.
        triggerOn = triggerOn || (route.size() >= 1 && helper.trashCollectTrigger->Enabled());
    }
    const std::vector<std::string> order = {"clean", "mopped", "clean done", "fill", "stock", "filled"};
    // Compares the whole list, so a repeated or extra job event fails as well as a wrong order.
    EXPECT_EQ(events, order);
    EXPECT_TRUE(east.shelf->Inventory()->IsFull());
    EXPECT_TRUE(south.shelf->Inventory()->IsFull());
    // The pear shelf stands on the same walk and was just as low, but it is not this helper's
    // product and keeps its 1 unit.
    EXPECT_EQ(other.shelf->Inventory()->Amount(), 1);
    // The helper must let go of the shelf when the fill ends, or the shelf would still name it as
    // the one filling.
    EXPECT_EQ(east.shelf->TransformFillingShelf(), nullptr);
    ASSERT_EQ(route.size(), 4u);
    EXPECT_LT(Flat(route[0], kHome), 0.5f);
    EXPECT_LT(Flat(route[1], {0.f, 0.f, 6.f}), 0.5f);
    EXPECT_LT(Flat(route[2], {0.f, 0.f, -6.f}), 0.5f);
    EXPECT_LT(Flat(route[3], kHome), 0.5f);
    EXPECT_TRUE(triggerOn);
    // Off again after the round, so trash is not collected while the helper idles or does other
    // jobs.
    EXPECT_FALSE(helper.trashCollectTrigger->Enabled());

    // The next trash round waits its 8 s cooldown from the end of this one.
    Seconds(0.1);
    EXPECT_FALSE(helper.IsBusyWithJob());
    EXPECT_EQ(helper.RoutingStage(), -1);
    // Read about 0.1 s after the round ended, so a cooldown of 8 s shows as roughly 7.9 s, inside
    // the window below.
    const float ended = engine::Time::TimeSinceStart();
    // Stays at -1 if no job starts, which makes the difference negative and fails the lower bound.
    float restarted = -1.f;
    On(helper.OnAnyJobStarted, [&] { restarted = engine::Time::TimeSinceStart(); });
    Seconds(9.0);
    EXPECT_GE(restarted - ended, 7.8f);
    EXPECT_LE(restarted - ended, 8.2f);
}

TEST_F(NpcTest, TheFillTriggerRoundsTheMeanAndTheTrashCooldownCounts) {
    struct Case {
        int32_t places, units;
        bool starts;
    };
    // 102 of 500 is 20.4 %: rounds to 20; 105 of 500 is 21 %.
    for (Case c : {Case{500, 102, true}, Case{500, 105, false}}) {
        // A product of its own for each case, so that one case's shelf cannot shift the mean fill
        // of the other.
        auto* product = Product("P" + std::to_string(c.units));
        auto shelf = MakeShelf(product, c.places, c.units, {}, {0.f, 0.f, 15.f});
        auto& hire = Hire("Stocker" + std::to_string(c.units), {0.f, 3.f}, {true, false, false});
        hire.SetLevel(1);
        auto& helper = MakeHelper(hire, product);
        Seconds(0.2);
        // The edge of the rule: a rounded 20 still starts the job and 21 does not. Without the
        // rounding, 20.4 would already be above 20.
        EXPECT_EQ(helper.IsBusyWithJob(), c.starts) << c.units;
        // The helper and its shelf are switched off so that they take no part in the next case or
        // in the checks that follow.
        helper.Owner().SetActive(false);
        shelf.shelf->Owner().SetActive(false);
    }
    // No shelf of its product counts as full; a helper without the stocker flag never fills.
    auto& idle = Hire("Idle", {0.f, 3.f}, {false, false, false});
    idle.SetLevel(1);
    // An empty shelf would call any stocker of apples, so the idle helper below can only be held
    // back by its missing flag.
    auto low = MakeShelf(apple, 10, 0, {}, {0.f, 0.f, 15.f});
    auto& notStocker = MakeHelper(idle, apple);
    auto& otherHire = Hire("Other", {0.f, 3.f}, {true, false, false});
    otherHire.SetLevel(1);
    auto& noShelves = MakeHelper(otherHire, Product("Nothing"));
    // A trash collector's first round waits until 8 s of game time have passed.
    auto& trashHire = Hire("Trash", {0.f, 3.f}, {false, false, true});
    trashHire.SetLevel(1);
    auto& collector = MakeHelper(trashHire, Product("Trash"));
    Seconds(0.5);
    EXPECT_FALSE(notStocker.IsBusyWithJob());
    // With no shelves there is nothing to average, and the result is 1, not 0; a 0 would send the
    // helper to fill shelves that do not exist.
    EXPECT_FLOAT_EQ(noShelves.SectorShelvesNormalizedFill(), 1.f);
    EXPECT_FALSE(noShelves.IsBusyWithJob());
    while (engine::Time::TimeSinceStart() < 7.8f) rt().Step(kFrame);
    // The loop above runs to an absolute game time, because the earlier cases have already used up
    // part of the 8 s. This check is just before the limit and the next, 0.4 s later, just after
    // it.
    EXPECT_FALSE(collector.IsBusyWithJob());
    Seconds(0.4);
    EXPECT_TRUE(collector.IsBusyWithJob());
}

TEST_F(NpcTest, AStuckLegTimesOutAfterTenSecondsWithAWarningAndTheJobWalksOn) {
    auto& hire = Hire("Slow", {0.f, 0.2f}, {true, false, false});
    hire.SetLevel(1);
    // Empty, so the fill job starts at once and its first leg leads to the stock point.
    MakeShelf(apple, 10, 0, {}, {0.f, 0.f, 15.f});
    auto& helper = MakeHelper(hire, apple);
    int reachedStock = 0;
    On(helper.OnReachedStock, [&] { ++reachedStock; });
    // By now it has covered at most 1.9 m, so a stock event later in this test cannot come from a
    // real arrival.
    Seconds(9.5);  // 6 m at 0.2 m/s is 30 s away
    EXPECT_EQ(reachedStock, 0);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "timed out"));
    Seconds(1.0);
    // The time-out counts as reaching the stock: the job goes on to its next step instead of being
    // dropped.
    EXPECT_EQ(reachedStock, 1);
    // The full text is compared, so a changed wording in the helper has to be changed here as
    // well.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Npc helper npc has timed out waiting during Fill job! Trying to get them unstuck."));
}

TEST_F(NpcTest, AHelperSwitchedOffMidJobLetsGoOfEverythingAndWorksAgainWhenRehired) {
    auto& hire = Hire("Helper", {0.f, 6.f}, {true, false, false});
    hire.SetLevel(1);
    // Room for 40 units keeps the fill running long enough for the helper to be caught in the
    // middle of it.
    auto east = MakeShelf(apple, 40, 0, {{6.f, 0.5f, 4.f}}, {8.f, 0.f, 4.f});
    SettleShelves();
    auto& helper = MakeHelper(hire, apple);
    int started = 0, finished = 0;
    On(helper.OnAnyJobStarted, [&] { ++started; });
    On(helper.OnAnyJobFinished, [&] { ++finished; });
    bool detecting = false;
    for (int i = 0; i < 900 && !detecting; ++i) {
        rt().Step(kFrame);
        // The shelf names the helper as its filler only while the detector touches its spot, so
        // this marks the moment when the job holds the most: a routine, an enabled detector and a
        // shelf.
        detecting = east.shelf->TransformFillingShelf() == &helper.GetTransform();
    }
    ASSERT_TRUE(detecting) << "the helper reached the shelf's spot";
    ASSERT_TRUE(helper.IsBusyWithJob());
    hire.ResetLevel();
    // No frame passes after the level reset. Everything has to be let go as the object is switched
    // off, because its routines do not go on while it is inactive.
    EXPECT_FALSE(helper.IsBusyWithJob());
    EXPECT_EQ(helper.RoutingStage(), -1);
    EXPECT_FALSE(helper.HasJobRoutine());
    EXPECT_FALSE(helper.shelfDetector->ColliderEnabled());
    EXPECT_FALSE(helper.trashCollectTrigger->Enabled());
    EXPECT_EQ(east.shelf->TransformFillingShelf(), nullptr);
    EXPECT_EQ(finished, 0) << "an interrupted job is not reported as finished";

    // Emptied again, since the first visit may have lifted the fill above the level that calls for
    // a new job.
    east.shelf->Inventory()->Remove(apple, east.shelf->Inventory()->Amount());
    hire.SetLevel(1);
    Seconds(0.2);
    EXPECT_TRUE(helper.IsBusyWithJob());
    // One start before the interruption and one after the rehire; the interrupted job does not
    // resume as a third.
    EXPECT_EQ(started, 2);
    int arrivals = 0;
    On(Walker(helper).OnReachedDestination, [&] { ++arrivals; });
    Seconds(3.0);
    // A watcher left over from the first hire would report the same arrival a second time.
    EXPECT_EQ(arrivals, 1) << "one watcher, one arrival at the stock point";
}

TEST_F(NpcTest, AShelfMetAtSeveralSpotsFillsAtItsOwnSpeedOnce) {
    auto& hire = Hire("Helper", {0.f, 6.f}, {true, false, false});
    hire.SetLevel(1);
    // Three spots side by side under the first sector waypoint: the detector meets all three at once.
    auto east = MakeShelf(apple, 100, 0, {{5.5f, 0.5f, 4.f}, {6.f, 0.5f, 4.f}, {6.5f, 0.5f, 4.f}}, {8.f, 0.f, 4.f});
    east.shelf->fillSpeed = 6.f;
    SettleShelves();
    auto& helper = MakeHelper(hire, apple);
    int entered = 0;
    On(helper.shelfDetector->OnContactEntered, [&](engine::Collider*) { ++entered; });
    // Waits for the first unit, so that the two seconds below measure filling only and not the
    // walk.
    for (int i = 0; i < 900 && east.shelf->Inventory()->Amount() == 0; ++i) rt().Step(kFrame);
    Seconds(2.0);
    // Shows that the detector really met all the spots; without this the amount check could pass
    // on a single contact.
    EXPECT_GE(entered, 3);
    const int32_t amount = east.shelf->Inventory()->Amount();
    // 6 a second for 2 s is 12, plus the unit already there, with a little slack. Three fills at
    // once would give about 36.
    EXPECT_GE(amount, 10);
    EXPECT_LE(amount, 14) << "one fill at 6 a second, not one per spot";
}

TEST_F(NpcTest, AHiredCashierAttendsTheCheckoutItStandsInAndServesAtItsMultiplier) {
    auto* ab = &Add<ABSetter>("AB");
    auto& hire = Hire("Cashier", {0.f, 0.f}, {false, false, false});
    auto* speed = rt().CreateAsset<Quenlo::Upgrades::FloatAttribute>("CashierSpeed");
    speed->hasStaticValues = true;
    // Not tied to an upgrade by Initialize, yet the check below expects the second entry, 2, once
    // the cashier's hire is at level 1.
    speed->staticAttributeValues = {1.f, 2.f};
    ab->cashierSpeedIsHard.Reset(speed);

    auto& root = rt().CreateObject("Checkout");
    root.GetTransform().SetPosition({-8.f, 0.f, 8.f});
    root.SetActive(false);
    auto* spline = root.AddComponent<engine::Spline>();
    for (int i = 0; i <= 4; ++i) spline->points.push_back({Vec3(0, 0, static_cast<float>(i))});
    auto* timer = root.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>();
    // The timer must wait for a customer; started by itself it could run out before anyone is at
    // the counter.
    timer->playOnStart = false;
    timer->time = 1.f;
    auto* cashier = root.AddComponent<CashierBehavior>();
    cashier->queueSpline.Reset(spline);
    // Matches the four stretches between the five spline points laid out above.
    cashier->splineSegments = 4;
    cashier->cooldownTimerBehaviour.Reset(timer);
    auto& station = rt().CreateObject("Station", &root.GetTransform());
    // In the world this is (-8, 1.5, 5), right over the place where the staff body is put below.
    // The box spans 0.5 to 2.5 in height, so the 1.8 m capsule reaches into it.
    station.GetTransform().SetLocalPosition({0.f, 1.5f, -3.f});  // clear of the floor, which would count
    auto* stationBox = station.AddComponent<engine::BoxCollider>();
    stationBox->SetSize(Vec3(2.f));
    stationBox->SetTrigger(true);
    cashier->cashierTrigger.Reset(station.AddComponent<ColliderHelper>());
    auto& counter = rt().CreateObject("Counter", &root.GetTransform());
    // 3 m to the side of the station, so the cashier's own body does not touch the customer
    // trigger.
    counter.GetTransform().SetLocalPosition({3.f, 1.5f, -3.f});
    auto* counterBox = counter.AddComponent<engine::BoxCollider>();
    counterBox->SetSize(Vec3(2.f));
    counterBox->SetTrigger(true);
    cashier->cashierCustomerTrigger.Reset(counter.AddComponent<ColliderHelper>());
    root.SetActive(true);

    auto& staff = StaffBody(&hire, {-8.f, 0.f, 5.f});
    auto* npc = staff.AddComponent<NpcCashier>();
    staff.SetActive(true);
    Seconds(0.1);
    EXPECT_FALSE(staff.ActiveSelf());
    // The staff object woke inside the station but was not hired, so the checkout must not count
    // it.
    EXPECT_EQ(cashier->CashiersHere(), 0);
    int entered = 0, rang = 0;
    // Both handlers are added before the hire, because the station is entered within the first
    // frames after it.
    On(npc->OnNpcEnteredCashier, [&] { ++entered; });
    On(npc->OnNpcRingedCustomer, [&] { ++rang; });
    hire.SetLevel(1);
    Seconds(0.1);
    EXPECT_TRUE(npc->IsInCashierStation());
    EXPECT_EQ(npc->cashierBeingAttended.Get(), cashier);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(cashier->CashiersHere(), 1);
    EXPECT_FLOAT_EQ(npc->CashierSpeedMultiplier(), 2.f);
    EXPECT_FLOAT_EQ(npc->CashierEarningsMultiplier(), 1.f);

    // A customer at the counter, served on a 1 s timer at twice the speed.
    tuning->cashierParameters.baseTimePerCustomer = 1.f;
    auto& shopper = rt().CreateObject("Shopper");
    // Out of reach of the counter until the customer is queued and awake.
    shopper.GetTransform().SetPosition({20.f, 0.f, 20.f});
    shopper.SetActive(false);
    shopper.AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    shopper.AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* customer = shopper.AddComponent<Customer>();
    Vec3 point;
    // The place in the queue is taken before the shopper reaches the counter. A refusal ends the
    // test here, since no service could follow.
    ASSERT_TRUE(cashier->EnterCustomerOnQueue(customer, point));
    int served = 0;
    On(cashier->OnCustomerTimerEnded, [&](Customer*) { ++served; });
    shopper.SetActive(true);
    // Moved straight to the counter, so the service time is not mixed with a walk.
    shopper.GetTransform().SetPosition(counter.GetTransform().Position());
    // At twice the speed the 1 s service takes 0.5 s: nothing by 0.35 s, done by 0.65 s. At normal
    // speed the second check would still find nobody served.
    Seconds(0.35);
    EXPECT_EQ(served, 0);
    Seconds(0.3);
    EXPECT_EQ(served, 1) << "0.5 s at 2x";
    // The payout is raised by hand, so this checks only that the cashier listens to the checkout
    // it attends.
    cashier->OnCashierPayoutAccumulated.Invoke(5, false);
    EXPECT_EQ(rang, 1);

    hire.ResetLevel();
    // The cashier gives up its station within the level reset, while the checkout's own count is
    // checked after some frames.
    EXPECT_FALSE(npc->IsInCashierStation());
    Seconds(0.1);
    EXPECT_EQ(cashier->CashiersHere(), 0);
}

}  // namespace
}  // namespace customerstest
