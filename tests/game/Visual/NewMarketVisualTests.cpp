// The new-market intro's stored flag, the transition mask it opens, and the intro camera it decides.
#include <gtest/gtest.h>

#include "engine/cameras/VirtualCamera.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/game/MarketStageEvents.h"
#include "src/game/NewMarketVisual.h"
#include "src/game/SceneTransitionVisual.h"
#include "src/game/Singletons/CameraManager.h"
#include "tests/game/Visual/VisualFixture.h"

namespace {

using Quenlo::SaveSystem::PersistentIntegerBehaviour;
using Quenlo::Tillbrook::Singletons::CameraManager;
using Quenlo::Tillbrook::Visual::NewMarketVisual;
using Quenlo::Tillbrook::Visual::SceneTransitionVisual;

// These tests check that the new-market intro plays once per stored flag, and what the transition
// mask and the intro camera do on that visit and on later ones. Visit builds the whole scene
// dormant, wires the references between the components, brings the objects to life in a fixed
// order and runs one frame, so the tests read the outcome of start-up. The integer stored by one
// visit is what the next visit finds under the same key after Restart. The fixture counts the
// played events over all visits of a test, while the last test drives a lone mask through the
// stage event.
class NewMarketVisualTest : public VisualTesting::VisualTest {
protected:
    struct Market {
        engine::SceneObject* intro;
        engine::SceneObject* mask;
        engine::SceneObject* introCamera;
    };
    int playedEvents = 0;  // the played channel, raised with the intro as sender

    // One visit: a scene with the intro, a mask, a camera manager with its intro camera, all coming to life
    // together, then one frame.
    Market Visit(bool openEveryTime) {
        rt().CreateScene("Market");
        Market m{};
        auto* channel = rt().CreateAsset<Quenlo::Utils::GameEvent>("Played");
        auto& flag = rt().CreateDormantObject("Flag", nullptr, *rt().ActiveScene());
        auto* stored = flag.AddComponent<PersistentIntegerBehaviour>();
        // Every visit uses this same key, so a second visit in the same test reads the value the
        // first one left behind.
        stored->key = "NewMarket-Market1";

        auto& cameras = rt().CreateDormantObject("Cameras", nullptr, *rt().ActiveScene());
        auto& vcam = rt().CreateDormantObject("Default", nullptr, *rt().ActiveScene());
        auto& introCamera = rt().CreateDormantObject("IntroCamera", nullptr, *rt().ActiveScene());
        auto* manager = cameras.AddComponent<CameraManager>();
        // These references are filled while the objects are still dormant, so they are in place
        // when start-up code first runs.
        manager->defaultVcam.Reset(vcam.AddComponent<engine::VirtualCamera>());
        manager->introCamera.Reset(&introCamera);

        auto& intro = Animated("Intro", Controller({}, {"On"}));
        auto* visual = intro.AddComponent<NewMarketVisual>();
        visual->hasPlayedVisual.Reset(stored);
        visual->playedVisualEvent.Reset(channel);
        manager->newMarketVisual.Reset(visual);
        // The sender is compared with this visit's own visual, so the count rises only if the
        // intro itself is passed as sender.
        channel->OnRaisedWithSender.Add(&intro, [this, visual](engine::Object* sender) {
            if (sender == visual) ++playedEvents;
        });

        auto& mask = Animated("Mask", Controller({}, {"Open", "Close"}));
        // This flag separates the two mask tests: with false the mask opens along with the intro,
        // with true it also opens on a visit where the intro stays hidden.
        mask.AddComponent<SceneTransitionVisual>()->playOpenAnimEveryTime = openEveryTime;

        // The camera manager comes first, before the intro's own start, as in the demo scene.
        for (auto* o : {&flag, &cameras, &vcam, &introCamera, &intro, &mask}) rt().BringToLife(*o);
        rt().Step(1.0 / 50.0);
        m.intro = &intro;
        m.mask = &mask;
        m.introCamera = &introCamera;
        return m;
    }
};

TEST_F(NewMarketVisualTest, TheIntroPlaysOnTheFirstVisitOnlyAndOpensTheMaskThen) {
    int anyPlayed = 0;
    Keep(NewMarketVisual::OnAnyNewMarketVisualPlayed.Add([&] { ++anyPlayed; }));

    Market first = Visit(false);
    EXPECT_TRUE(first.introCamera->ActiveSelf());
    EXPECT_TRUE(Anim(*first.intro).IsTriggerSet("On"));
    EXPECT_TRUE(first.intro->ActiveSelf());
    // The flag already reads as played within the visit that shows the intro, so the checks above
    // it prove that the intro object stays active even though the flag is set.
    EXPECT_TRUE(first.intro->GetComponent<NewMarketVisual>()->HasPlayedVisual());
    EXPECT_EQ(anyPlayed, 1);
    EXPECT_EQ(playedEvents, 1);
    EXPECT_TRUE(Anim(*first.mask).IsTriggerSet("Open"));

    // The flag survives a restart: the second visit raises nothing, hides the intro and its camera.
    Restart();
    // A listener is in place for the second visit too, so a count that stays at 1 shows that the
    // static event was not raised again.
    Keep(NewMarketVisual::OnAnyNewMarketVisualPlayed.Add([&] { ++anyPlayed; }));
    Market second = Visit(false);
    EXPECT_FALSE(second.intro->ActiveSelf());
    EXPECT_FALSE(second.introCamera->ActiveSelf());
    EXPECT_EQ(anyPlayed, 1);
    EXPECT_EQ(playedEvents, 1);
    EXPECT_FALSE(Anim(*second.mask).IsTriggerSet("Open"));
}

TEST_F(NewMarketVisualTest, AMaskSetToOpenEveryTimeOpensOnALaterVisitToo) {
    // This visit is there to store the played flag; its returned objects are not needed.
    Visit(false);
    Restart();
    Market later = Visit(true);
    EXPECT_FALSE(later.intro->ActiveSelf());
    EXPECT_TRUE(Anim(*later.mask).IsTriggerSet("Open"));
}

// No intro or camera is built here and no frame is run: the mask must set its Close trigger
// directly in answer to the event, and coming to life without an intro must not set Open.
TEST_F(NewMarketVisualTest, TheMaskClosesWhenTheMoveToTheNextMarketBegins) {
    auto& mask = Animated("Mask", Controller({}, {"Open", "Close"}));
    mask.AddComponent<SceneTransitionVisual>();
    rt().BringToLife(mask);
    Quenlo::Tillbrook::NewMarkets::MarketStageEvents::OnTransitionStart.Invoke();
    EXPECT_TRUE(Anim(mask).IsTriggerSet("Close"));
    EXPECT_FALSE(Anim(mask).IsTriggerSet("Open"));
}

}  // namespace
