// The travel map: the journey from the completed market to the next (hidden markets, camera cuts, the build
// of the new market, the walks, swimming over water), one load of the next market however often the avatar
// enters its trigger, and the level changer choosing the map when the franchise is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../MarketFixture.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Colliders.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Maps/MapManager.h"
#include "src/game/Maps/MarketMap.h"
#include "src/game/Maps/Player.h"
#include "src/game/Maps/TriggerToNextMarket.h"
#include "src/game/Market/MarketLevelSceneChanger.h"

using Quenlo::Market::MarketLevelSceneChanger;
using Quenlo::Market::Maps::MapManager;
using Quenlo::Market::Maps::MarketMap;
using Quenlo::Market::Maps::Player;
using Quenlo::Market::Maps::PlayerVisual;
using Quenlo::Market::Maps::TriggerToNextMarket;

namespace {

constexpr double dt = 1.0 / 60.0;

// Build lays out three markets and one path to each. The level is the index of the market being
// travelled to, so Build(1) prepares the journey from markets[0] to markets[1]. The director stays
// inactive until a test activates it, which leaves time to attach listeners or to try the level
// changer alone.
class MapTest : public markettest::MarketTest {
protected:
    // Land around x 0 and x 20, water between; market i stands at x 20 i, the journey runs along x.
    void Build(int32_t level) {
        market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
        market->SetLevel(level);
        auto* scenes = rt().CreateAsset<Quenlo::Upgrades::StringAttribute>("MarketScenes");
        scenes->Initialize(market);
        scenes->hasStaticValues = true;
        // Indexed by market level, so level 1 stands for Market2. Loads() relies on the same shift
        // of one.
        scenes->staticAttributeValues = {"Market1", "Market2", "Market3"};
        changer = rt().CreateAsset<MarketLevelSceneChanger>("Changer");
        changer->levelScenesStringAttribute.Reset(scenes);

        auto& ground = rt().CreateObject("Ground");
        ground.AddComponent<engine::NavMeshSurface>();
        for (float x : {0.f, 20.f, 40.f}) {
            auto& land = rt().CreateObject("Land", &ground.GetTransform());
            // Each box is 10 wide and 1 high, so its top lies at y 0 and the land covers x -5 to
            // 5, 15 to 25 and 35 to 45. Between x 5 and 15 there is no ground, which gives the
            // walk from 0 to 20 one stretch of swimming.
            land.GetTransform().SetPosition({x, -0.5f, 0.f});
            land.AddComponent<engine::BoxCollider>()->SetSize({10.f, 1.f, 10.f});
            land.AddComponent<engine::NavigationStatic>();
        }

        auto& directorObject = rt().CreateObject("Map");
        // Inactive from the start, so that no journey begins before the markets, paths, cameras
        // and avatar below exist.
        directorObject.SetActive(false);
        director = directorObject.AddComponent<MapManager>();
        director->market.Reset(market);
        director->levelSceneLoader.Reset(changer);
        for (int i = 0; i < 3; ++i) {
            auto& m = rt().CreateObject("Market" + std::to_string(i));
            m.GetTransform().SetPosition({20.f * static_cast<float>(i), 0.f, 0.f});
            auto* map = m.AddComponent<MarketMap>();
            map->visual.Reset(&rt().CreateObject("Model", &m.GetTransform()));
            director->markets.emplace_back(map);
            auto& path = rt().CreateObject("Path" + std::to_string(i));
            auto* spline = path.AddComponent<engine::Spline>();
            // Path i leads from market i - 1 to market i, so path 1 has its points at x 0, 3, 10,
            // 17 and 20. The second point is where the avatar stops near the old market and the
            // fourth where the new one opens its door. Path 0 begins at x -20, where no market
            // stands; it keeps the indexes of paths and markets in line.
            const float from = 20.f * static_cast<float>(i - 1);
            for (float x : {0.f, 3.f, 10.f, 17.f, 20.f}) spline->points.push_back({{from + x, 0.f, 0.f}});
            director->splines.emplace_back(spline);
        }
        for (auto** camera : {&initial, &focus, &normal, &zoom}) {
            auto& o = rt().CreateObject("Camera");
            *camera = o.AddComponent<engine::VirtualCamera>();
        }
        director->initialCamera.Reset(initial);
        director->focusMarketCamera.Reset(focus);
        director->normalCamera.Reset(normal);
        director->zoomInCamera.Reset(zoom);

        auto& avatar = rt().CreateObject("Avatar");
        avatar.SetTag("Player");
        auto* body = avatar.AddComponent<engine::BoxCollider>();
        body->SetTrigger(true);
        follower = avatar.AddComponent<engine::SplineFollower>();
        // The avatar starts at rest, so walking has to come from the journey.
        follower->speed = 0.f;
        player = avatar.AddComponent<Player>();
        player->controller.Reset(follower);
        auto& model = rt().CreateObject("AvatarModel", &avatar.GetTransform());
        // Switched off while PlayerVisual gets its player, so that it is activated with the
        // reference already set.
        model.SetActive(false);
        model.AddComponent<PlayerVisual>()->player.Reset(player);
        model.SetActive(true);
        visual = model.GetComponent<PlayerVisual>();
        director->player.Reset(player);

        auto& door = rt().CreateObject("Door");
        // The door stands at the destination. For level 1 its volume spans x 19.5 to 20.5, beyond
        // the stop at x 17, so the avatar reaches it only on the last stretch.
        door.GetTransform().SetPosition({20.f * static_cast<float>(level), 0.5f, 0.f});
        auto* volume = door.AddComponent<engine::BoxCollider>();
        volume->SetTrigger(true);
        volume->SetSize({1.f, 2.f, 4.f});
        door.AddComponent<TriggerToNextMarket>()->levelSceneLoader.Reset(changer);
    }
    // Cameras are cut by switching their objects on and off, so the active object tells which one
    // is in use.
    bool Live(engine::VirtualCamera* c) { return c->Owner().ActiveSelf(); }
    // Counts loads by the line each writes to the log. The name follows the market's level at the
    // time of the call: level 1 looks for 'Market2'.
    size_t Loads() { return log.CountContaining("loading 'Market" + std::to_string(market->Level() + 1) + "'"); }

    Quenlo::Upgrades::Upgrade* market = nullptr;
    MarketLevelSceneChanger* changer = nullptr;
    MapManager* director = nullptr;
    engine::VirtualCamera *initial = nullptr, *focus = nullptr, *normal = nullptr, *zoom = nullptr;
    engine::SplineFollower* follower = nullptr;
    Player* player = nullptr;
    PlayerVisual* visual = nullptr;
};

TEST_F(MapTest, TheJourneyWalksSwimsCutsTheCamerasBuildsTheMarketAndLoadsItOnce) {
    Build(1);
    std::vector<std::string> events;
    auto* from = director->markets[0].Get();
    auto* to = director->markets[1].Get();
    // The five handlers write to one list, which makes the order across both markets checkable:
    // open 0, close 0, spawn 1, open 1, close 1. The stages below each wait for the list to grow
    // by one.
    from->OnOpenDoor.Add(from, [&] { events.push_back("open 0"); });
    from->OnCloseDoor.Add(from, [&] { events.push_back("close 0"); });
    to->OnOpenDoor.Add(to, [&] { events.push_back("open 1"); });
    to->OnCloseDoor.Add(to, [&] { events.push_back("close 1"); });
    // Looks at the model and the focus camera inside the handler, because both must be right at
    // the moment of the spawn and the cameras change again soon after.
    to->OnSpawn.Add(to, [&] {
        events.push_back(std::string("spawn 1, built ") + (to->visual->ActiveSelf() ? "yes" : "no"));
        EXPECT_TRUE(Live(focus));
    });
    std::vector<std::string> swims;
    // Receives the old and the new state. The model's offset is compared here, so it must already
    // be in place when this listener runs.
    player->OnChangedSwimState.Add(player, [&](bool a, bool b) {
        swims.push_back(std::to_string(a) + ">" + std::to_string(b) + " at " +
                        std::to_string(static_cast<int>(player->GetTransform().Position().x)));
        EXPECT_EQ(visual->GetTransform().LocalPosition(), b ? visual->offsetPositionOnSwim : engine::Vec3(0.f));
    });

    // Activated only after the listeners are attached, since the first door opens within the first
    // half second.
    director->Owner().SetActive(true);
    EXPECT_TRUE(from->visual->ActiveSelf()) << "markets below the level keep their look";
    EXPECT_FALSE(to->visual->ActiveSelf());
    EXPECT_FALSE(director->markets[2]->visual->ActiveSelf());
    rt().StepSeconds(0.5);
    EXPECT_TRUE(Live(initial)) << "the first journey starts on the initial camera";
    EXPECT_FALSE(Live(normal));
    EXPECT_FALSE(player->IsWalk);
    EXPECT_EQ(events, std::vector<std::string>{"open 0"});

    // Begins at the half second already stepped and is shared by all the waits. The 30 s limit
    // lets a stuck journey fail at the next expectation instead of looping forever.
    double t = 0.5;
    auto stepUntil = [&](auto done) {
        for (; t < 30.0 && !done(); t += dt) rt().Step(dt);
    };
    stepUntil([&] { return events.size() > 1; });
    EXPECT_EQ(events.back(), "close 0");
    EXPECT_NEAR(player->GetTransform().Position().x, 3.f, 0.5f) << "stopped at the second point";
    EXPECT_GT(t, 1.5);
    stepUntil([&] { return events.size() > 2; });
    EXPECT_EQ(events.back(), "spawn 1, built yes");
    stepUntil([&] { return Live(normal); });
    EXPECT_FALSE(Live(focus));
    EXPECT_FALSE(Live(initial));
    stepUntil([&] { return events.size() > 3; });
    EXPECT_EQ(events.back(), "open 1");
    EXPECT_NEAR(player->GetTransform().Position().x, 17.f, 0.5f);
    EXPECT_TRUE(Live(zoom));
    EXPECT_FALSE(Live(normal));
    EXPECT_FALSE(normal->follow.Get()) << "the normal camera stops tracking the avatar";
    stepUntil([&] { return events.size() > 4; });
    EXPECT_EQ(events.back(), "close 1");
    EXPECT_NEAR(player->GetTransform().Position().x, 20.f, 0.5f);
    EXPECT_EQ(Loads(), 1u) << "the avatar entered the door's trigger";
    EXPECT_EQ(swims.size(), 2u);
    // The size check above does not stop the test when it fails, so this guard keeps the indexing
    // in range. Only the direction of each change is compared; the position after it is left out.
    if (swims.size() == 2) {
        EXPECT_EQ(swims[0].substr(0, 3), "0>1");
        EXPECT_EQ(swims[1].substr(0, 3), "1>0");
    }

    // Out of the door and in again, then the sequence's own final load: still the one load.
    player->GetTransform().SetPosition({10.f, 0.f, 0.f});
    rt().StepFrames(3);
    player->GetTransform().SetPosition({20.f, 0.f, 0.f});
    // Long enough for the rest of the sequence to play out after the avatar has gone through the
    // door's volume a second time.
    rt().StepSeconds(3.0);
    EXPECT_TRUE(director->NextMarketLoadRequested());
    EXPECT_EQ(Loads(), 1u);
}

TEST_F(MapTest, LaterJourneysStartOnTheNormalCamera) {
    // This journey leads from markets[1] at x 20 to markets[2] at x 40, the last market there is.
    Build(2);
    director->Owner().SetActive(true);
    rt().StepSeconds(0.5);
    EXPECT_TRUE(Live(normal));
    EXPECT_FALSE(Live(initial));
    EXPECT_EQ(focus->follow.Get(), &director->markets[2]->Owner());
    EXPECT_TRUE(director->markets[1]->visual->ActiveSelf()) << "only the new market and those above are hidden";
    EXPECT_FALSE(director->markets[2]->visual->ActiveSelf());
}

TEST_F(MapTest, AJourneyBeyondTheMapIsSkippedWithAnError) {
    Build(0);  // no market before the first
    // With level 0 the door stands at x 0, where the avatar starts. Left there, it could load a
    // market by itself and hide what the director does.
    rt().FindObjectByName("Door")->GetTransform().SetPosition({100.f, 0.f, 0.f});
    director->Owner().SetActive(true);
    rt().StepSeconds(20.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no journey to market level 0"));
    // The shortened name matches each of the three market scenes, so no market at all may be
    // loaded.
    EXPECT_EQ(log.CountContaining("loading 'Market"), 0u);
}

TEST_F(MapTest, TheFranchiseFlagSendsTheLevelChangeThroughTheMap) {
    // The director is never activated here; the level changer is called directly.
    Build(1);
    changer->mapScene = "Map";
    changer->LoadMap();
    EXPECT_EQ(log.CountContaining("loading 'Market2'"), 1u) << "without the franchise, straight to the next market";
    changer->IsFranchiseActive = true;
    changer->LoadMap();
    EXPECT_EQ(log.CountContaining("loading 'Map'"), 1u);
    // Still the one load from before the flag was set: the map takes the place of the direct
    // change instead of coming on top of it.
    EXPECT_EQ(log.CountContaining("loading 'Market2'"), 1u);
}

}  // namespace
