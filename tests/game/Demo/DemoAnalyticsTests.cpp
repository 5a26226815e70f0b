// The analytics file of a played demo day: from the first launch through the splash, the tutorial, the
// boost offer, the opening interstitial, a day of serving, the takings and an expansion, then a second run
// that watches the boost video. Every line is JSON, in the order the game sent it.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "../DemoMarket.h"
#include "DemoDay.h"
#include "ScriptedPlayer.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/storage/Files.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.KPI/KPIManager.h"
#include "src/Quenlo.KPI/QuenloKPISubscriber.h"
#include "src/Quenlo.SaveSystem/Save.h"

using Quenlo::KPI::KPIManager;
using Quenlo::KPI::QuenloKPISubscriber;
using ::testing::IsEmpty;

namespace {

// Plays the demo through a scripted player and then reads back the analytics file that the run
// wrote. Each JSON line becomes a short text, so the tests can compare order and prefixes without
// handling every field.
class DemoAnalyticsTest : public engine::testing::RuntimeTest {
protected:
    // Takes the runtime down while this fixture is still whole, before the base class's destructor
    // runs.
    ~DemoAnalyticsTest() override { runtime_.reset(); }

    // Each line as "<category> <what>" with its session; every line must parse.
    struct Event {
        int session;
        std::string text;
        nlohmann::json line;
    };
    // Reads the file from its beginning on each call, so after a restart the list holds the first
    // run's events followed by the second's.
    std::vector<Event> Events() {
        std::vector<Event> events;
        auto path = engine::Files::PathOf(engine::JsonLinesAnalytics::FileName);
        std::ifstream in(*path);
        int number = 0;
        for (std::string text; std::getline(in, text);) {
            ++number;
            // With exceptions turned off, a broken line comes back as a discarded value. It is
            // reported with its number and skipped, so the lines after it are still read.
            auto line = nlohmann::json::parse(text, nullptr, false);
            EXPECT_FALSE(line.is_discarded()) << "line " << number << ": " << text;
            if (line.is_discarded()) continue;
            std::string what = line.value("category", "");
            // A launch row becomes "design GameLaunched". The other categories add their own
            // fields, as in "progression 1 Start" or "ad RewardedVideo Show" followed by the
            // network and the placement.
            if (what == "design") what += " " + line.value("eventId", "");
            if (what == "progression") what += " " + line.value("progression01", "") + " " + line.value("status", "");
            if (what == "ad")
                what += " " + line.value("adType", "") + " " + line.value("action", "") + " " +
                        line.value("network", "") + " " + line.value("placement", "");
            events.push_back({line.value("session", 0), what, line});
        }
        return events;
    }
    // The position of each expected text, in order after the previous one; -1 from the first missing.
    static std::vector<long> InOrder(const std::vector<Event>& events, const std::vector<std::string>& expected,
                                     int session) {
        // Other events may lie between the expected ones. When a text is missing, the result holds
        // only the positions found so far, so callers check its size before they index it.
        std::vector<long> at;
        size_t from = 0;
        for (auto& text : expected) {
            size_t i = from;
            while (i < events.size() && !(events[i].session == session && events[i].text == text)) ++i;
            if (i == events.size()) {
                ADD_FAILURE() << "missing in order in session " << session << ": " << text;
                return at;
            }
            at.push_back(static_cast<long>(i));
            // Searching on from the next event keeps one event from matching twice; a text listed
            // twice needs two events.
            from = i + 1;
        }
        return at;
    }
    // Compares only the beginning of each text and keeps the file's order, so the last entry is
    // the latest event of its kind.
    static std::vector<std::string> Texts(const std::vector<Event>& events, const std::string& start, int session) {
        std::vector<std::string> found;
        for (auto& e : events)
            if (e.session == session && e.text.rfind(start, 0) == 0) found.push_back(e.text);
        return found;
    }
};

TEST_F(DemoAnalyticsTest, APlayedDayAndASecondRunWriteTheGamesEventsInOrder) {
    markettest::LoadDemoFromStart(rt());
    markettest::ScriptedPlayer player(rt());
    markettest::DemoDay day(rt(), player);
    auto* manager = KPIManager::Instance();
    ASSERT_NE(manager, nullptr) << "the start scene's manager survives into the market";
    ASSERT_TRUE(manager->Enabled());
    ASSERT_TRUE(day.StockShelves());
    ASSERT_TRUE(day.BoostExoticShelf());  // the free boost: offered, taken without a video
    ASSERT_TRUE(day.OpenWithFloorButton());
    ASSERT_TRUE(day.ServeUntilClosed());
    ASSERT_TRUE(day.CollectPile());
    auto* money = day.Counter()->currency.Get();
    // Read after the takings are collected and before the expansion is bought, because the
    // purchase spends from the same currency.
    const int32_t moneyAfterTakings = money->CurrentValue();
    ASSERT_TRUE(day.BuyExpansion("Expansion gumball"));
    // The condition is never met, so the player simply stands for the full 60 s.
    player.StandUntil([] { return false; }, 60.f);  // past the first minute of play

    auto first = Events();
    const std::string rv = "RV_ShelfBoostVideo", is = "IS_Triggered_by_OpenMarketInterstitial";
    InOrder(first,
            {"design FirstTimeGameLaunched", "design GameLaunched", "design PublisherSDK_Initialized",
             "design AnalyticsService_Initialized", "design FirstPlayerInput", "progression 1 Start",
             "design Initializing SplashScreen", "design TutorialStep : Welcome", "design TutorialStep : LookAround",
             "design LoadingFirstGameScene", "design RewardedVideo_Offered : " + rv,
             "design Interstitial_Called : " + is, "ad Interstitial Show PVLMonetization " + is,
             "design PlayTimeMilestoneReached : 1.000to5.000", "design QenFPS : ByPlaytime : 1.000to5.000"},
            1);
    // The text is matched from its start, so "design FirstTimeGameLaunched" is not counted here.
    auto launches = Texts(first, "design GameLaunched", 1);
    EXPECT_EQ(launches.size(), 1u);

    // The play-time row, its two frame-rate rows and the session's row come together.
    auto playTime = InOrder(first, {"design PlayTimeMilestoneReached : 1.000to5.000"}, 1);
    ASSERT_EQ(playTime.size(), 1u);
    const size_t p = static_cast<size_t>(playTime[0]);
    // Guards the three rows read after the play-time row.
    ASSERT_LT(p + 3, first.size());
    EXPECT_EQ(first[p + 1].text, "design QenFPS : ByPlaytime : 1.000to5.000");
    EXPECT_GT(first[p + 1].line["value"].get<double>(), 0.0) << "the average frame rate reaches the file";
    // The last part of this row varies with the measured frame rate, so only the text before it is
    // compared.
    EXPECT_EQ(first[p + 2].text.rfind("design QenFPS : ByPlaytimeGrouped : 1.000to5.000 : ", 0), 0u);
    EXPECT_EQ(first[p + 3].text, "design SessionPlayTimeMilestoneReached : 1.000to5.000");
    EXPECT_EQ(first[p].line["fields"], nlohmann::json::object());

    auto offer = InOrder(first, {"design RewardedVideo_Offered : " + rv}, 1);
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_GT(first[static_cast<size_t>(offer[0])].line["fields"]["TotalPlayTimeInSeconds"].get<double>(), 0.0);

    // Money from 250 rises through its buckets, each reported once; the last is where the takings led.
    auto buckets = Texts(first, "design TotalUnitCollected : ", 1);
    ASSERT_FALSE(buckets.empty());
    // A set drops duplicates, so equal sizes mean that no bucket was reported twice.
    EXPECT_EQ(std::set<std::string>(buckets.begin(), buckets.end()).size(), buckets.size());
    // The manager holds its subscriber through a more general type; the cast reaches the formatter
    // that names the buckets.
    auto* subscriber = dynamic_cast<QuenloKPISubscriber*>(manager->KPISubscriber.Get());
    ASSERT_NE(subscriber, nullptr);
    // The expected bucket comes from the game's own formatter and the money read above, so it
    // follows the day's real takings.
    EXPECT_EQ(buckets.back(), "design TotalUnitCollected : " +
                                  subscriber->totalCoinsFormatter->Format(static_cast<float>(moneyAfterTakings)));
    // The expansion counter rose from 0 to 1.
    InOrder(first, {"progression 1 Complete", "progression 2 Start"}, 1);
    EXPECT_THAT(Texts(first, "ad RewardedVideo", 1), IsEmpty()) << "the first boost plays no video";

    // The player, the day and the pointers taken above belong to the first run and are not used
    // past this point; the second run makes its own.
    Restart();
    markettest::LoadDemoFromStart(rt());
    markettest::ScriptedPlayer next(rt());
    markettest::DemoDay nextDay(rt(), next);
    // The free boost was used up in the first run, so this one plays a video. The wait below
    // checks that the boost takes effect.
    nextDay.BoostExoticShelf();
    ASSERT_TRUE(next.StandUntil([&] { return nextDay.Boost()->IsBoosted(); }, 10.f));
    // The count reaches 2 only if the save data lasts through the restart.
    EXPECT_EQ(Quenlo::SaveSystem::Save::GetInt("PlayedSessions"), 2);

    auto second = Events();
    ASSERT_GT(second.size(), first.size()) << "the file grows across runs";
    // Only rows of session 2 are considered, so the same texts from the first run cannot satisfy
    // the list.
    InOrder(second,
            {"design GameLaunched", "design FirstPlayerInput", "design Initializing SplashScreen",
             "design RewardedVideo_Offered : " + rv, "design RewardedVideo_Accepted : " + rv,
             "ad RewardedVideo Show PVLMonetization " + rv, "ad RewardedVideo RewardReceived PVLMonetization " + rv},
            2);
    EXPECT_THAT(Texts(second, "design FirstTimeGameLaunched", 2), IsEmpty()) << "once ever";
    EXPECT_THAT(Texts(second, "progression 1 Start", 2), IsEmpty()) << "once ever";
    EXPECT_THAT(Texts(second, "design TutorialStep", 2), IsEmpty()) << "the tutorial is done";
}

}  // namespace
