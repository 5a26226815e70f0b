// Loads the demo content from content/ and its first market, as the game does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"

namespace markettest {

inline void LoadDemoMarket(engine::Runtime& rt) {
    auto& db = rt.Service<engine::AssetDatabase>();
    const auto content =
        std::filesystem::path(__FILE__).lexically_normal().parent_path().parent_path().parent_path() / "content";
    ASSERT_TRUE(db.LoadContent(content)) << db.Problems()[0].Text();
    rt.Service<engine::SceneLoader>().LoadScene("Market1");
    rt.StepSeconds(3.5, 1.0 / 60.0);
}

}  // namespace markettest
