// Loads the demo content from content/ and its first market: straight into the market, or through the
// start-up scene as the game does (its run-wide objects, the ad hub and the first tutorial come along).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "src/Quenlo.Tutorials/Tutorial.h"

namespace markettest {

inline void LoadDemoContent(engine::Runtime& rt) {
    auto& db = rt.Service<engine::AssetDatabase>();
    const auto content =
        std::filesystem::path(__FILE__).lexically_normal().parent_path().parent_path().parent_path() / "content";
    ASSERT_TRUE(db.LoadContent(content)) << db.Problems()[0].Text();
}

// How the market's own tutorials stand when a test loads the demo.
enum class Tutorials {
    // Done, as for a returning player: the tests of other features measure the market without the
    // tutorial's extra customers, held avatar and hints.
    Done,
    // As stored: from an empty data folder, the first run's tutorial plays.
    AsStored,
};

inline void FinishMarketTutorials(engine::Runtime& rt) {
    auto& db = rt.Service<engine::AssetDatabase>();
    for (const char* id : {"tutorials.market", "tutorials.upgrade", "tutorials.helpCashier", "tutorials.cleaning",
                           "tutorials.newSector", "tutorials.newMarket", "tutorials.franchise"})
        if (auto* t = db.Find<Quenlo::Tutorials::Tutorial>(id); t && !t->IsDone()) t->SetIndex(t->StepCount());
}

inline void LoadDemoMarket(engine::Runtime& rt, Tutorials tutorials = Tutorials::Done, const char* scene = "Market1") {
    LoadDemoContent(rt);
    if (tutorials == Tutorials::Done) FinishMarketTutorials(rt);
    rt.Service<engine::SceneLoader>().LoadScene(scene);
    rt.StepSeconds(3.5, 1.0 / 60.0);
}

// `market`: the market the stored progress leads to.
inline void LoadDemoFromStart(engine::Runtime& rt, Tutorials tutorials = Tutorials::Done,
                              const std::string& market = "Market1") {
    LoadDemoContent(rt);
    if (tutorials == Tutorials::Done) FinishMarketTutorials(rt);
    rt.Service<engine::SceneLoader>().LoadScene(0);
    auto inMarket = [&rt, &market] { return rt.ActiveScene() && rt.ActiveScene()->Name() == market; };
    for (double t = 0; t < 60.0 && !inMarket(); t += 0.02) rt.Step(0.02);
    ASSERT_TRUE(inMarket()) << "the start-up scene leads into " << market;
    rt.StepSeconds(3.5, 0.02);
}

}  // namespace markettest
