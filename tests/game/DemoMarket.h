// Loads the demo content from content/ and its first market: straight into the market, or through the
// start-up scene as the game does (its run-wide objects, the ad hub and the first tutorial come along).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"

namespace markettest {

inline void LoadDemoContent(engine::Runtime& rt) {
    auto& db = rt.Service<engine::AssetDatabase>();
    const auto content =
        std::filesystem::path(__FILE__).lexically_normal().parent_path().parent_path().parent_path() / "content";
    ASSERT_TRUE(db.LoadContent(content)) << db.Problems()[0].Text();
}

inline void LoadDemoMarket(engine::Runtime& rt) {
    LoadDemoContent(rt);
    rt.Service<engine::SceneLoader>().LoadScene("Market1");
    rt.StepSeconds(3.5, 1.0 / 60.0);
}

inline void LoadDemoFromStart(engine::Runtime& rt) {
    LoadDemoContent(rt);
    rt.Service<engine::SceneLoader>().LoadScene(0);
    auto inMarket = [&rt] { return rt.ActiveScene() && rt.ActiveScene()->Name() == "Market1"; };
    for (double t = 0; t < 60.0 && !inMarket(); t += 0.02) rt.Step(0.02);
    ASSERT_TRUE(inMarket()) << "the start-up scene leads into the first market";
    rt.StepSeconds(3.5, 0.02);
}

}  // namespace markettest
