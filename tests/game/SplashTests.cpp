// The market's start-up splash: the one-frame wait before its started event, the logo fades and holds on
// the game clock, the loader object switched on after the logos, and the loading screen's slider following
// a background load.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "src/Quenlo.Utils/Splash/SplashScreenController.h"
#include "tests/Quenlo.Levels/ContentFolder.h"
#include "tests/Quenlo.Levels/Subscriptions.h"

using Quenlo::Utils::SplashScreenController;

namespace {

constexpr double dt = 1.0 / 64.0;  // exact in binary, so the fades last whole frames

// The start-up scene: the splash with two logos, and the loader object it switches on.
const char* kStart = R"({"objects": [
  {"id": "splash", "name": "Splash",
   "components": [{"type": "Quenlo.MarketSplashScreenController", "id": "splash.controller",
                   "fields": {"splashLogos": ["logo1.logo", "logo2.logo"], "screenLoader": "loader"}}],
   "children": [
     {"id": "logo1", "name": "Logo1", "components": [
        {"type": "UI.CanvasGroup", "id": "logo1.group"},
        {"type": "Quenlo.Utils.SplashLogo", "id": "logo1.logo", "fields": {"canvas": "logo1.group"}}]},
     {"id": "logo2", "name": "Logo2", "components": [
        {"type": "UI.CanvasGroup", "id": "logo2.group"},
        {"type": "Quenlo.Utils.SplashLogo", "id": "logo2.logo", "fields": {"canvas": "logo2.group"}}]}]},
  {"id": "loader", "name": "Loader", "components": [
     {"type": "UI.Slider", "id": "loader.slider"},
     {"type": "Quenlo.Tillbrook.ScreenLoader", "fields": {"slider": "loader.slider"}}]}
]})";

class SplashTest : public levelstest::ContentFolderTest {
protected:
    SplashTest() {
        Write("scenes.json", R"({"scenes": ["Start", "Loading", "LoaderOnly", "Big"]})");
        Write("scenes/Start.json", kStart);
        Write("scenes/Loading.json", R"({"objects": [{"name": "Loading screen"}]})");
        Write("scenes/LoaderOnly.json", R"({"objects": [{"id": "loader", "name": "Loader", "components": [
            {"type": "UI.Slider", "id": "loader.slider"},
            {"type": "Quenlo.Tillbrook.ScreenLoader", "fields": {"slider": "loader.slider"}}]}]})");
        Write("scenes/Big.json", Crates(400));
        LoadContent();
        subs.On(SplashScreenController::OnSplashScreenStarted,
                [this] { started.push_back(engine::Time::FrameCount()); });
        subs.On(SplashScreenController::OnAllLogosShowed,
                [this] { allShown.push_back(engine::Time::TimeSinceStart()); });
    }
    float Alpha(const std::string& logo) {
        auto* o = rt().FindObjectByName(logo);
        return o ? o->GetComponent<engine::ui::CanvasGroup>()->alpha : -1.f;
    }
    engine::SceneObject* Loader() {
        for (auto& s : rt().Scenes())
            if (s->IsLoaded() && s->Name() == "Start")
                for (auto* r : s->Roots())
                    if (r->Owner().Name() == "Loader") return &r->Owner();
        return nullptr;
    }
    // Steps until the predicate holds; the game time then, or -1 after `limit` seconds.
    template <class P>
    double TimeWhen(P predicate, double limit = 20.0) {
        const double end = engine::Time::UnscaledTimeDouble() + limit;
        while (!predicate()) {
            if (engine::Time::UnscaledTimeDouble() >= end) return -1;
            rt().Step(dt);
        }
        return engine::Time::TimeSinceStartDouble();
    }

    levelstest::Subscriptions subs;
    std::vector<uint64_t> started;
    std::vector<float> allShown;
};

TEST_F(SplashTest, TheSplashStartsInTheSecondFrameOfItsScene) {
    loader().LoadScene("Start");
    rt().Step(dt);  // loaded at the end of this frame
    ASSERT_EQ(LoadedScenes(), std::vector<std::string>{"Start"});
    const uint64_t loadFrame = engine::Time::FrameCount();
    rt().Step(dt);  // the scene's first frame
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(Loader()->ActiveSelf());  // hidden before its own first frame
    rt().Step(dt);
    EXPECT_EQ(started, std::vector<uint64_t>{loadFrame + 2});
    EXPECT_TRUE(log.Contains("Splash screen: started with 2 logos"));
}

TEST_F(SplashTest, EachLogoFadesInHoldsAndFadesOutThenTheLoaderAppearsAndLoads) {
    loader().LoadScene("Start");
    rt().StepFrames(2, dt);
    rt().Step(dt);  // second frame: the first logo starts
    const double t0 = engine::Time::TimeSinceStartDouble();
    EXPECT_EQ(Alpha("Logo1"), 0.f);

    rt().StepFrames(32, dt);
    EXPECT_FLOAT_EQ(Alpha("Logo1"), 0.5f);  // halfway through the 1 s fade-in
    rt().StepFrames(32, dt);
    EXPECT_FLOAT_EQ(Alpha("Logo1"), 1.f);
    rt().StepFrames(127, dt);
    EXPECT_FLOAT_EQ(Alpha("Logo1"), 1.f);  // held for 2 s
    rt().StepFrames(33, dt);
    EXPECT_FLOAT_EQ(Alpha("Logo1"), 0.5f);  // halfway out
    EXPECT_EQ(Alpha("Logo2"), 0.f);
    rt().StepFrames(32, dt);
    EXPECT_EQ(Alpha("Logo1"), 0.f);
    EXPECT_NEAR(engine::Time::TimeSinceStartDouble() - t0, 4.0, 1e-9);
    rt().StepFrames(32, dt);
    EXPECT_FLOAT_EQ(Alpha("Logo2"), 0.5f);  // the second logo follows at once
    EXPECT_TRUE(log.Contains("Splash screen: logo 'Logo1' shown"));

    const double shown = TimeWhen([&] { return !allShown.empty(); });
    EXPECT_NEAR(shown - t0, 8.0, 1e-9);
    EXPECT_EQ(Alpha("Logo2"), 0.f);
    const double visible = TimeWhen([&] { return Loader()->ActiveSelf(); });
    EXPECT_NEAR(visible - t0, 8.1, dt);
    const double loading = TimeWhen([&] { return log.Contains("ScreenLoader: loading 'Loading'"); });
    EXPECT_NEAR(loading - visible, 0.5, 2 * dt);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(allShown.size(), 1u);

    TimeWhen([&] { return LoadedScenes() == std::vector<std::string>{"Loading"}; });
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Loading"}));
}

TEST_F(SplashTest, LogoTimesFollowTheGameClock) {
    loader().LoadScene("Start");
    rt().StepFrames(3, dt);
    rt().StepFrames(16, dt);
    const float quarter = Alpha("Logo1");
    engine::Time::SetTimeScale(0.f);
    rt().StepSeconds(5.0, dt);
    EXPECT_EQ(Alpha("Logo1"), quarter);
    engine::Time::SetTimeScale(2.f);
    rt().StepFrames(24, dt);  // 0.75 s of game time
    EXPECT_FLOAT_EQ(Alpha("Logo1"), 1.f);
}

TEST_F(SplashTest, AnEmptyLogoListGoesStraightToAllShown) {
    Write("scenes/Start.json", R"({"objects": [{"name": "Splash", "components": [
        {"type": "Quenlo.Utils.SplashScreenController", "fields": {"secondsAfterLogosToLoad": 0.4}}]}]})");
    loader().LoadScene("Start");
    rt().StepFrames(3, dt);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(allShown.size(), 1u);
    // The plain controller then replaces its scene with the next one in build order.
    const double next = TimeWhen([&] { return LoadedScenes() == std::vector<std::string>{"Loading"}; });
    EXPECT_NEAR(next - allShown[0], 0.5, 2 * dt);
}

TEST_F(SplashTest, TheSliderFollowsTheLoadAtItsSpeedAndNeverAheadOfIt) {
    loader().objectsPerFrame = 8;  // 400 objects: about 50 frames of loading, faster than the slider
    loader().LoadScene("LoaderOnly");
    rt().Step(dt);
    auto* slider = rt().FindObjectByName("Loader")->GetComponent<engine::ui::Slider>();
    slider->SetValue(0.7f);
    rt().Step(dt);  // the loader's first frame: the slider starts at 0
    EXPECT_EQ(slider->Value(), 0.f);
    const double start = TimeWhen([&] { return log.Contains("ScreenLoader: loading 'Big'"); });
    EXPECT_NEAR(start - engine::Time::TimeSinceStartDouble(), 0.0, 1e-9);

    std::vector<float> values;
    engine::Ref<engine::ui::Slider> ref(slider);
    while (ref.Get() && values.size() < 500) {
        values.push_back(ref->Value());
        rt().Step(dt);
    }
    ASSERT_GT(values.size(), 20u);
    for (size_t i = 1; i < values.size(); ++i) {
        EXPECT_GE(values[i], values[i - 1]);
        EXPECT_LE(values[i] - values[i - 1], 0.6f * dt + 1e-6f);
    }
    // Behind a faster load the slider moves at exactly its speed.
    EXPECT_NEAR(values[20] - values[10], 10 * 0.6f * dt, 1e-5);
    EXPECT_LT(values.back(), 0.9f);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Big"});
}

TEST_F(SplashTest, TheSliderMatchesASlowLoadInsteadOfOvertakingIt) {
    loader().objectsPerFrame = 1;  // 400 frames of loading: far slower than the slider
    loader().LoadScene("LoaderOnly");
    rt().StepFrames(2, dt);
    auto* slider = rt().FindObjectByName("Loader")->GetComponent<engine::ui::Slider>();
    TimeWhen([&] { return log.Contains("ScreenLoader: loading 'Big'"); });
    rt().StepFrames(200, dt);
    // About half of the work is done: progress near 0.45, and the slider there rather than at 0.6 x 3 s.
    EXPECT_NEAR(slider->Value(), 0.45f, 0.02f);
    TimeWhen([&] { return LoadedScenes() == std::vector<std::string>{"Big"}; });
}

}  // namespace
