// The analytics stand-in: one JSON object a line in the data folder, with a time stamp and the session.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/services/AnalyticsSdk.h"
#include "engine/services/Application.h"
#include "engine/testing/Testing.h"

using engine::AnalyticsSdk;
using Json = nlohmann::json;

namespace {

class AnalyticsTest : public engine::testing::RuntimeTest {
protected:
    // Reads the file anew at each call. Parsing runs with exceptions off, so a broken line yields
    // a value that is not an object and fails the check with its text, instead of ending the test.
    std::vector<Json> Lines() {
        std::vector<Json> out;
        std::ifstream in(data.Path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            Json j = Json::parse(line, nullptr, false);
            EXPECT_TRUE(j.is_object()) << line;
            out.push_back(j);
        }
        return out;
    }
};

TEST_F(AnalyticsTest, EachEventIsOneJsonObjectALine) {
    auto& sdk = AnalyticsSdk::Of(rt());
    sdk.Initialize();
    // The name holds quotes and a line break. They must be escaped in the file, or the entry would
    // spread over two lines and the count of five would be wrong.
    sdk.DesignEvent("Tutorial:Step:Shelf", 3, {{"day", int64_t{2}}, {"vip", true}, {"name", "a,\"b\"\nc"}}, false);
    sdk.ProgressionEvent(engine::AnalyticsProgressionStatus::Complete, "1", "", "", 0, {}, false);
    sdk.ResourceEvent(engine::AnalyticsFlow::Source, "Money", 25.f, "Shop", "Customer");
    sdk.AdEvent(engine::AnalyticsAdAction::RewardReceived, engine::AnalyticsAdType::RewardedVideo, "pvl", "Boost");
    sdk.DesignEvent(std::string("bad\xff utf-8"), 0, {}, false);  // replaced, not dropped or thrown

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    for (auto& l : lines) {
        EXPECT_EQ(l["session"], 1);
        EXPECT_TRUE(l["time"].get<std::string>().ends_with("Z"));
    }
    EXPECT_EQ(lines[0]["category"], "design");
    EXPECT_EQ(lines[0]["eventId"], "Tutorial:Step:Shelf");
    EXPECT_EQ(lines[0]["fields"]["day"], 2);
    // After parsing, the text is back exactly as it was given, line break included.
    EXPECT_EQ(lines[0]["fields"]["name"], "a,\"b\"\nc");
    EXPECT_EQ(lines[1]["status"], "Complete");
    EXPECT_EQ(lines[1]["progression01"], "1");
    EXPECT_EQ(lines[2]["flow"], "Source");
    EXPECT_EQ(lines[2]["amount"], 25.0);
    EXPECT_EQ(lines[3]["action"], "RewardReceived");
    EXPECT_EQ(lines[3]["adType"], "RewardedVideo");
    EXPECT_EQ(lines[3]["placement"], "Boost");
    EXPECT_EQ(lines[4]["category"], "design");
}

TEST_F(AnalyticsTest, TheSessionCountGrowsWithEachRunAndTheFileIsAppended) {
    using namespace std::chrono;
    // A fixed clock makes the stamp predictable. The 89 milliseconds show that the fraction is
    // padded to three digits, as 089.
    engine::Application::SetWallClock([] { return sys_days{2026y / 3 / 4} + 5h + 6min + 7s + 89ms; }, 0s);
    AnalyticsSdk::Of(rt()).Initialize();
    AnalyticsSdk::Of(rt()).DesignEvent("first", 0, {}, false);
    // Starts a new run on the same data folder, so both the session count and the lines written
    // before carry over.
    Restart();
    // The count goes up in Initialize, so an event sent earlier in the second run is still
    // written, with the stored session 1.
    AnalyticsSdk::Of(rt()).DesignEvent("before start", 0, {}, false);
    AnalyticsSdk::Of(rt()).Initialize();
    AnalyticsSdk::Of(rt()).DesignEvent("second", 0, {}, false);
    // The clock is set through a static call, so it is put back before the assertions, one of
    // which could end the test early.
    engine::Application::UseSystemClock();

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["session"], 1);
    EXPECT_EQ(lines[0]["time"], "2026-03-04T05:06:07.089Z");
    EXPECT_EQ(lines[1]["session"], 1);
    EXPECT_EQ(lines[2]["session"], 2);
}

}  // namespace
