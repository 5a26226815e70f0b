// Dirt puddles: the spawn countdown and its gates, the bits that vanish under the cleaner, the payout and
// the shrink, and the area that closes and opens with its puddle.
#include <gtest/gtest.h>

#include "../MarketFixture.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Interactables/DirtBit.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Interactables/DirtSpawnArea.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Singletons/DirtSpotsManager.h"
#include "src/game/Singletons/MarketPhaseManager.h"

using namespace Quenlo::Tillbrook;
using engine::Vec3;
using Interactables::DirtBit;
using Interactables::DirtClumpBehavior;
using Interactables::DirtSpawnArea;
using Singletons::DirtSpotsManager;
using Singletons::EMarketPhase;

namespace {

class DirtTest : public markettest::MarketTest {
protected:
    DirtTest() {
        money = Product("Money");
        tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("Tutorial");
        tutorial->SetIndex(0);  // no steps: done
        manager = &Add<DirtSpotsManager>("Dirt");
        manager->tutorial.Reset(tutorial);
        auto& cleanerObject = rt().CreateObject("Cleaner");
        // Parked far from the areas, which are built near the origin, so no bit is touched before
        // a puddle brings the cleaner over.
        cleanerObject.GetTransform().SetPosition({100, 0, 100});
        cleaner = cleanerObject.AddComponent<engine::BoxCollider>();
        cleaner->SetSize(Vec3(2.f, 1.f, 1.f));
        cleaner->SetTrigger(true);
        cleanerObject.AddComponent<engine::Rigidbody>()->isKinematic = true;
        cleaner->SetEnabled(false);
        // The wait is drawn between these two, so equal values make it exactly 1 s.
        Params().minTimeBeforeSpawnNewDirt = Params().maxTimeBeforeSpawnNewDirt = 1.f;
    }

    // Returns the shared parameters by reference: a change made through it reaches the manager and
    // the areas alike.
    static Singletons::DirtMechanicParameters& Params() { return DirtSpawnArea::DirtParams(); }

    struct Area {
        DirtSpawnArea* area;
        std::vector<DirtClumpBehavior*> puddles;
    };

    // An area at x holding `spots` puddles of `bits` bits each, the bits in a row along x at z = 0 and
    // the last one a little apart at z = -3, so a cleaner sweeping z = 0 leaves it. The area's and the
    // puddle's triggers and the neighbouring bits overlap them and must not clean them.
    Area MakeArea(float x, int spots = 1, int bits = 20) {
        auto& root = rt().CreateObject("Area");
        root.GetTransform().SetPosition({x, 0, 0});
        // Inactive until the end, so the area starts once its puddles and their bits are all in
        // place.
        root.SetActive(false);
        auto* blocker = root.AddComponent<engine::BoxCollider>();  // over the whole puddle, as in the market
        blocker->SetSize(Vec3(8.f, 2.f, 8.f));
        blocker->SetTrigger(true);
        Area out{nullptr, {}};
        for (int s = 0; s < spots; ++s) {
            auto& puddleObject = rt().CreateObject("Puddle");
            puddleObject.GetTransform().SetParent(&root.GetTransform(), false);
            puddleObject.GetTransform().SetPosition({x, 0, 0});
            // Never switched on here. Activating the root leaves the puddle hidden, and it appears
            // when the area spawns it.
            puddleObject.SetActive(false);
            auto* trigger = puddleObject.AddComponent<engine::BoxCollider>();
            trigger->SetSize(Vec3(8.f, 2.f, 8.f));
            trigger->SetTrigger(true);
            auto* puddle = puddleObject.AddComponent<DirtClumpBehavior>();
            puddle->currency.Reset(money);
            puddle->cleanerObject.Reset(cleaner);
            for (int b = 0; b < bits; ++b) {
                auto& bitObject = rt().CreateObject("Bit");
                bitObject.GetTransform().SetParent(&puddleObject.GetTransform(), false);
                // For 20 bits the row runs from 0.95 left of x to 0.85 right of it, inside the
                // cleaner's reach of 1 to either side. The cleaner is 1 deep, so at z = 0 it
                // covers -0.5 to 0.5 and misses the last bit at -3. Beyond 20 bits the x positions
                // repeat.
                const bool apart = b == bits - 1;
                bitObject.GetTransform().SetPosition(
                    {x - 0.95f + 0.1f * static_cast<float>(b % 20), 0, apart ? -3.f : 0.f});
                auto* box = bitObject.AddComponent<engine::SphereCollider>();
                box->SetRadius(0.04f);
                box->SetTrigger(true);
                bitObject.AddComponent<DirtBit>();
            }
            out.puddles.push_back(puddle);
        }
        out.area = root.AddComponent<DirtSpawnArea>();
        root.SetActive(true);
        return out;
    }

    engine::SceneObject& MakePlayer() {
        auto& o = rt().CreateObject("Player");
        o.SetTag("Player");
        // Starts away from both the areas and the parked cleaner; a test walks it in by setting
        // its position.
        o.GetTransform().SetPosition({100, 0, -100});
        o.AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        o.AddComponent<engine::Rigidbody>()->isKinematic = true;
        o.AddComponent<Player::PlayerManager>();
        return o;
    }

    // Counts puddles that are really showing: one under a switched-off area does not count, even
    // if its own flag is set.
    static int Active(const Area& a) {
        int n = 0;
        for (auto* p : a.puddles) n += p->Owner().ActiveInHierarchy() ? 1 : 0;
        return n;
    }

    // Raises the phase event directly, so no phase manager has to run through its own timing.
    void Phase(EMarketPhase phase) { Singletons::MarketPhaseManager::OnMarketPhaseChanged.Invoke(phase); }
    void Steps(int n) { rt().StepFrames(n, 0.02); }

    Quenlo::Bank::Resource* money = nullptr;
    Quenlo::Tutorials::Tutorial* tutorial = nullptr;
    DirtSpotsManager* manager = nullptr;
    engine::BoxCollider* cleaner = nullptr;
};

TEST_F(DirtTest, CountdownShowsAPuddleInAFreeAreaOnlyAndAnnouncesItAFrameLater) {
    // One area is closed by hand below. A limit of 1 would then hold the countdown for good.
    Params().maxAreasClosedOffAtOnce = 2;
    // Its second puddle is still hidden, so the countdown would have something to show here if it
    // did not skip closed areas.
    auto closed = MakeArea(0.f, 2);
    auto free = MakeArea(20.f, 1);
    closed.area->SpawnRandomDirtSpot();
    ASSERT_EQ(Active(closed), 1);
    EXPECT_TRUE(closed.area->Collider()->Enabled());
    EXPECT_FALSE(free.area->Collider()->Enabled());

    int spawned = 0;
    DirtClumpBehavior* announced = nullptr;
    On(DirtClumpBehavior::OnAnyDirtSpawned, [&](DirtClumpBehavior* p) { ++spawned, announced = p; });
    Steps(1);
    spawned = 0;  // the closed area's own announcement
    Phase(EMarketPhase::Closed);
    EXPECT_TRUE(manager->TimerIsRunning());
    // 45 frames are 0.9 s, short of the 1 s wait; the 10 that follow bring it to 1.1 s.
    Steps(45);
    EXPECT_EQ(Active(free), 0);
    Steps(10);
    EXPECT_EQ(Active(free), 1);
    EXPECT_EQ(Active(closed), 1);  // never a second puddle in an area already closed off
    EXPECT_TRUE(free.area->Collider()->Enabled());
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(announced, free.puddles[0]);
}

TEST_F(DirtTest, CountdownHoldsWhileTooManyAreasAreClosedOrTheTutorialRunsAndResetsOnEachPhaseChange) {
    Params().minTimeBeforeSpawnNewDirt = Params().maxTimeBeforeSpawnNewDirt = 2.f;
    auto a = MakeArea(0.f);
    auto b = MakeArea(20.f);
    Phase(EMarketPhase::Open);
    Steps(25);
    const float stood = manager->TimeUntilNextDirtSpawn();
    // 25 frames of 0.02 s take 0.5 s off the wait of 2 s.
    EXPECT_NEAR(stood, 1.5f, 0.03f);

    a.area->SpawnRandomDirtSpot();  // one area closed: the limit of 1 holds the countdown
    // Two seconds, more than the 1.5 s left, so a countdown that kept running would have spawned a
    // puddle in the other area.
    Steps(100);
    EXPECT_FLOAT_EQ(manager->TimeUntilNextDirtSpawn(), stood);
    EXPECT_EQ(Active(b), 0);
    a.puddles[0]->CleanInstantly();
    // One second: about 0.7 s for the puddle to shrink and go, and the rest for the countdown to
    // move on from 1.5 s without reaching 0.
    Steps(50);
    ASSERT_EQ(Active(a), 0);
    EXPECT_LT(manager->TimeUntilNextDirtSpawn(), stood);  // resumed from where it stood

    tutorial->SetIndex(-1);  // not done: held in every phase
    const float held = manager->TimeUntilNextDirtSpawn();
    // Four seconds, twice the full wait.
    Steps(200);
    EXPECT_FLOAT_EQ(manager->TimeUntilNextDirtSpawn(), held);
    // Asking for a puddle directly must be refused too while the tutorial runs, not just the
    // countdown.
    DirtSpotsManager::SpawnDirtInRandomArea();
    EXPECT_EQ(Active(a) + Active(b), 0);
    tutorial->SetIndex(0);

    Phase(EMarketPhase::Closed);
    EXPECT_FLOAT_EQ(manager->TimeUntilNextDirtSpawn(), 2.f);  // a fresh draw at each phase change
    Params().dirtOnlySpawnsDuringClosedMarket = true;         // set: only while Open
    // The flag is changed while the market is already closed, so the phase is raised again to have
    // it taken into account.
    Phase(EMarketPhase::Closed);
    EXPECT_FALSE(manager->TimerIsRunning());
    Steps(300);
    EXPECT_EQ(Active(a) + Active(b), 0);
    Phase(EMarketPhase::Open);
    EXPECT_TRUE(manager->TimerIsRunning());
    // 2.2 s, just past the wait of 2 s. The total stays at one puddle because the limit of one
    // closed area then holds the countdown again.
    Steps(110);
    EXPECT_EQ(Active(a) + Active(b), 1);
}

TEST_F(DirtTest, WalkingOverAPuddleCleansItPaysOnceAt95PercentAndOpensTheArea) {
    // Zero areas may be closed at once, so the limit is reached from the start and the puddles
    // here come from the test's own calls.
    Params().maxAreasClosedOffAtOnce = 0;  // no countdown spawns in this test
    auto a = MakeArea(0.f);
    auto* puddle = a.puddles[0];
    auto& player = MakePlayer();
    int cleaningStarted = 0, cleaningStopped = 0, about = 0, payouts = 0, cleaned = 0, areaCleaned = 0;
    std::vector<int32_t> puddleText, areaText;
    On(DirtClumpBehavior::OnPlayerCleaning, [&] { ++cleaningStarted; });
    On(DirtClumpBehavior::OnPlayerStoppedCleaning, [&] { ++cleaningStopped; });
    On(DirtClumpBehavior::OnPayoutForCleaning, [&](int32_t) { ++payouts; });
    On(DirtClumpBehavior::OnAnyDirtCleaned, [&](DirtClumpBehavior*) { ++cleaned; });
    On(DirtSpawnArea::OnAnyAreaCleanedOfDirt, [&](DirtSpawnArea*) { ++areaCleaned; });
    On(puddle->OnAboutToBeCleaned, [&] { ++about; });
    On(puddle->OnPlayCoinText, [&](int32_t c) { puddleText.push_back(c); });
    On(a.area->OnPlayCoinText, [&](int32_t c) { areaText.push_back(c); });

    a.area->SpawnRandomDirtSpot();
    ASSERT_EQ(puddle->NumberOfDirtSpotsActive(), 20);
    Steps(2);
    // The player steps in at the puddle's back edge facing +z: the cleaner sits 1.5 ahead, over the row.
    player.GetTransform().SetPosition({0, 0, -1.5f});
    Steps(2);
    EXPECT_EQ(cleaningStarted, 1);
    EXPECT_TRUE(puddle->PlayerCleaningHere());
    EXPECT_TRUE(cleaner->Enabled());
    EXPECT_NEAR(cleaner->Owner().GetTransform().Position().z, 0.f, 1e-4f);
    Steps(1);
    // Three steps since the player arrived are 0.06 s, below the contact time.
    EXPECT_GT(puddle->NumberOfDirtSpotsActive(), 1);  // a bit needs its contact time (0.1 s)
    Steps(8);
    // 19 of 20 gone is 95 %: clean, though the bit apart is still there.
    EXPECT_EQ(puddle->NumberOfDirtSpotsActive(), 1);
    EXPECT_EQ(about, 1);
    EXPECT_EQ(payouts, 1);
    EXPECT_EQ(money->CurrentValue(), 10);
    EXPECT_EQ(puddleText, std::vector<int32_t>{10});
    EXPECT_FALSE(cleaner->Enabled());
    // 40 frames are 0.8 s, longer than the two waits together.
    Steps(40);  // 0.2 s shrink, 0.5 s wait
    EXPECT_FALSE(puddle->Owner().ActiveInHierarchy());
    EXPECT_EQ(cleaned, 1);
    EXPECT_EQ(cleaningStopped, 1);  // disabled under the player, and no second stop from the exit
    EXPECT_EQ(areaCleaned, 1);
    EXPECT_EQ(areaText, std::vector<int32_t>{10});
    EXPECT_FALSE(a.area->Collider()->Enabled());
    EXPECT_EQ(money->CurrentValue(), 10);
    Steps(10);
    EXPECT_EQ(cleaningStopped, 1);

    // The next appearance starts whole again.
    player.GetTransform().SetPosition({100, 0, -100});
    // Lets the player's exit register first; otherwise the new puddle could be swept as soon as it
    // appears.
    Steps(2);
    a.area->SpawnRandomDirtSpot();
    EXPECT_EQ(puddle->NumberOfDirtSpotsActive(), 20);
    // The shrink ended at a reduced scale, so the puddle has to restore it when it shows again.
    EXPECT_FLOAT_EQ(puddle->Owner().GetTransform().LocalScale().x, 1.f);
}

TEST_F(DirtTest, LeavingMidWayStopsTheCleanerAndAHalfCleanedBitKeepsItsTime) {
    Params().maxAreasClosedOffAtOnce = 0;
    // Of three bits the first two lie in the cleaner's row at 0.95 and 0.85 left of the centre,
    // and the third is apart at z = -3.
    auto a = MakeArea(0.f, 1, 3);
    auto* puddle = a.puddles[0];
    auto& player = MakePlayer();
    int stopped = 0;
    On(DirtClumpBehavior::OnPlayerStoppedCleaning, [&] { ++stopped; });
    a.area->SpawnRandomDirtSpot();
    Steps(1);
    player.GetTransform().SetPosition({0, 0, -1.5f});
    Steps(3);  // in for about two physics steps of the 0.1 s needed
    player.GetTransform().SetPosition({100, 0, -100});
    Steps(2);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(cleaner->Enabled());
    EXPECT_EQ(puddle->NumberOfDirtSpotsActive(), 3);
    std::vector<DirtBit*> bits = puddle->Owner().GetComponentsInChildren<DirtBit>();
    ASSERT_FALSE(bits.empty());
    // The first bit is one of those the cleaner touched, so its timer shows the time gathered
    // before the player left.
    const float kept = bits[0]->CleanTimer();
    EXPECT_GT(kept, 0.f);
    player.GetTransform().SetPosition({0, 0, -1.5f});
    Steps(1);
    EXPECT_TRUE(cleaner->Enabled());
    EXPECT_NEAR(cleaner->Owner().GetTransform().Position().z, 0.f, 1e-4f);
    Steps(4);  // fewer steps than a fresh bit needs
    // The bits get away with fewer steps because they carry on from the time they had. Had leaving
    // reset it, all three would still be there.
    EXPECT_LT(puddle->NumberOfDirtSpotsActive(), 3);
}

TEST_F(DirtTest, CleaningInstantlyPaysOnceAndZeroCoinsShowsOnlyTheAreaText) {
    Params().maxAreasClosedOffAtOnce = 0;
    auto a = MakeArea(0.f);
    auto* puddle = a.puddles[0];
    int about = 0;
    std::vector<int32_t> puddleText, areaText;
    On(puddle->OnAboutToBeCleaned, [&] { ++about; });
    On(puddle->OnPlayCoinText, [&](int32_t c) { puddleText.push_back(c); });
    On(a.area->OnPlayCoinText, [&](int32_t c) { areaText.push_back(c); });
    a.area->SpawnRandomDirtSpot();
    Steps(2);
    puddle->CleanInstantly();
    // The puddle is already clean and still shrinking, so the second call must neither announce
    // nor pay again.
    puddle->CleanInstantly();
    EXPECT_EQ(about, 1);
    EXPECT_EQ(money->CurrentValue(), 10);
    Steps(40);
    EXPECT_FALSE(puddle->Owner().ActiveInHierarchy());

    Params().coinsForCleaningSpot = 0;
    // Forgets the 10 coins of the first round, so the lists show what the second one adds.
    puddleText.clear(), areaText.clear();
    a.area->SpawnRandomDirtSpot();
    Steps(2);
    puddle->CleanInstantly();
    Steps(40);
    // Still the 10 from the first round. A payout of zero leaves the puddle silent, while its area
    // reports the 0 when it opens.
    EXPECT_EQ(money->CurrentValue(), 10);
    EXPECT_TRUE(puddleText.empty());
    EXPECT_EQ(areaText, std::vector<int32_t>{0});
}

TEST_F(DirtTest, APuddleCountsAsCleanAtItsShareOfBitsLeft) {
    Params().maxAreasClosedOffAtOnce = 0;
    struct Case {
        int bits, leftClean, leftDirty;
    };
    // A puddle is clean with 5 % of its bits left: 5 of 100, 1 of 20. For 10 bits that share is
    // half a bit, so a single one left still counts as dirty and it has to reach 0.
    for (Case c : {Case{100, 5, 6}, Case{20, 1, 2}, Case{10, 0, 1}}) {
        auto a = MakeArea(0.f, 1, c.bits);
        auto* puddle = a.puddles[0];
        a.area->SpawnRandomDirtSpot();
        auto bits = puddle->Owner().GetComponentsInChildren<DirtBit>();
        // Stops one bit short of clean. For 100 bits it removes 94 and leaves 6; the call after
        // the loop takes the bit at index 94 and leaves 5.
        for (int i = 0; i < c.bits - c.leftDirty; ++i) bits[static_cast<size_t>(i)]->CleanBit();
        EXPECT_FALSE(puddle->DirtSpotIsClean()) << c.bits;
        EXPECT_EQ(puddle->NumberOfDirtSpotsActive(), c.leftDirty);
        bits[static_cast<size_t>(c.bits - c.leftDirty)]->CleanBit();
        EXPECT_EQ(puddle->DirtSpotIsClean(), true) << c.bits;
        EXPECT_EQ(puddle->NumberOfDirtSpotsActive(), c.leftClean);
        // Each case builds its area at the same place, so the finished one is switched off before
        // the next.
        a.area->Owner().SetActive(false);
    }
}

}  // namespace
