// The manager: back ends chosen by platform, fan-out in entry order, the log lines under logKpis, the
// one-shot flags across a restart, and the three shipped back ends.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "KPIFixture.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "engine/storage/Files.h"
#include "src/Quenlo.Utils/Splash/SplashScreenController.h"

using Quenlo::Utils::SplashScreenController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace kpi_test {
namespace {

// Exercises the manager through recording back ends, then the shipped publisher and service back
// ends called directly. Manager tests start the store, build entries and a subscriber, and compare
// the recorded calls or the log with exact text. Calls flow from a splash event or a direct Track
// call through the manager to each matching back end. The shipped back ends are checked at their
// far end instead: the simulated publisher's request list and the analytics file. A restart ends
// the run, so whatever follows needs a new store and manager.
TEST_F(KPITest, APlatformListedInNoEntryDisablesTheManagerAndNothingIsSentOrLogged) {
    StartStore();
    auto* m =
        Manager({Entry(Backend(), {engine::Platform::Android, engine::Platform::IPhonePlayer})}, Subscriber(), true);
    rt().StepFrames(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No SDK detected for the current platform!"));
    EXPECT_FALSE(m->Enabled());
    EXPECT_FALSE(m->KPISubscriber);
    // Drops the expected error so that the check below sees only what is logged from here on.
    log.Clear();
    // A running subscriber would report this event, and 70 s of play would pass the 60 s mark at
    // which play time is saved and reported. The silence that follows therefore shows that neither
    // path is active.
    SplashScreenController::OnSplashScreenStarted.Invoke();
    rt().StepSeconds(70);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(log.Contains("KPIs: "));
    EXPECT_FALSE(Save::HasKey("PlayedSessions")) << "the subscriber never ran";
}

TEST_F(KPITest, EveryMatchingEntryGetsEveryCallInEntryOrderFromInitializeToEnd) {
    StartStore();
    auto* a = Backend("A");
    auto* b = Backend("B");
    auto* subscriber = Subscriber();
    // A few frames of play is close to 0 minutes, which a first threshold of 0 would place in a
    // bucket and report. Starting at 5 leaves it below every bucket, so nothing comes between the
    // splash lines and "End".
    subscriber->playTimeFormatter->Thresholds = {5, 10};  // no play-time report at the final save
    auto* m = Manager({Entry(a), Entry(Backend("Other"), {engine::Platform::Android}),
                       Entry(b, {engine::Platform::Android, engine::Platform::LinuxPlayer})},
                      subscriber);
    EXPECT_THAT(calls, ElementsAre("A Initialize", "B Initialize")) << "at creation, before any frame";
    // The late subscription happens within these frames and sends the two launch events.
    rt().StepFrames(2);
    SplashScreenController::OnSplashScreenStarted.Invoke();
    // Disabling sends "End" to each matching back end and unsubscribes. The event fired next
    // leaves no line, which proves the second part.
    m->SetEnabled(false);
    SplashScreenController::OnAllLogosShowed.Invoke();
    EXPECT_THAT(calls, ElementsAre("A Initialize", "B Initialize", "A design FirstTimeGameLaunched = 0",
                                   "B design FirstTimeGameLaunched = 0", "A design GameLaunched = 0",
                                   "B design GameLaunched = 0", "A design Initializing SplashScreen = 0",
                                   "B design Initializing SplashScreen = 0", "A End", "B End"));
    EXPECT_NE(m->KPISubscriber.Get(), m->KPISubscriberRef.Get()) << "the manager runs a copy of its asset";
}

TEST_F(KPITest, LogLinesUnderLogKpis) {
    StartStore();
    auto* m = Manager({Entry(Backend())}, Subscriber(), true);
    // Passed by address below, so it must outlive the cases whose lambdas refer to it.
    const CustomFields fields{{"TotalPlayTimeInSeconds", 12.5}};
    struct Case {
        std::function<void()> call;
        // The expected lines fix the format: a value of 0 is left out while 2.5 is appended,
        // custom fields follow as JSON after a blank line, and a status without a name, such as 7,
        // is printed as its number.
        std::string line;
    } cases[] = {
        {[&] {
             m->TrackDesignEvent(std::vector<std::string>{"A", "B"}, 0.f);
         },
         "KPIs: A : B"},
        {[&] { m->TrackDesignEvent("A", 2.5f); }, "KPIs: A (event value: 2.5)"},
        {[&] { m->TrackDesignEvent("A", 0.f, &fields); },
         "KPIs: A\n\nCustom fields [JSON]: {\"TotalPlayTimeInSeconds\":12.5}"},
        {[&] { m->TrackProgressionEvent("3", ProgressionStatus::Complete); }, "KPIs: 3 Complete"},
        {[&] { m->TrackProgressionEvent("3", static_cast<ProgressionStatus>(7)); }, "KPIs: 3 7"},
        {[&] { m->TrackResourceEvent(1, "Money", 2.5f, "Shop", "Shelf"); },
         "KPIs: Resource Flow:1, Currency: Money, Value: 2.5, Type Shop, ID: Shelf"},
        {[&] { m->TrackAdEvent(AdType::RewardedVideo, AdAction::Show, "Net", "RV_Boost"); },
         "KPIs: Track Ad EventAd Type: RewardedVideo\nAd Action: Show\nAd SDK Name: Net\nAd Placament: RV_Boost\n"},
    };
    for (auto& c : cases) {
        log.Clear();
        c.call();
        // Must stop the test on failure, since the next line reads the first entry.
        ASSERT_EQ(log.Lines().size(), 1u) << c.line;
        EXPECT_EQ(log.Lines()[0].text, c.line);
    }
    // The switch is read at each call, so clearing it on a live manager silences the log at once.
    m->logKpis = false;
    log.Clear();
    m->TrackDesignEvent("A", 1.f);
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_EQ(calls.back(), "design A = 1") << "the back ends still get it";
}

TEST_F(KPITest, StoredFlagsOutliveARestartAndSessionFlagsDoNot) {
    StartStore();
    auto* m = Manager({Entry(Backend())}, Subscriber());
    // The second argument chooses the kind: true writes the flag to the save store under
    // "UniqueKey-" plus its name, false keeps it for this session only. Lookups must pass the same
    // kind, as the two never answer for each other.
    m->SetFlag("Stored", true);
    m->SetFlag("Session", false);
    EXPECT_TRUE(m->HasFlag("Stored", true));
    EXPECT_TRUE(m->HasFlag("Session", false));
    EXPECT_FALSE(m->HasFlag("Stored", false)) << "the two kinds are apart";
    EXPECT_FALSE(m->HasFlag("Session", true));
    EXPECT_EQ(Save::GetInt("UniqueKey-Stored"), 1);

    RestartGame();
    StartStore();
    // The old pointer belonged to the run that ended, so it is replaced before the flags are read
    // again.
    m = Manager({Entry(Backend())}, Subscriber());
    EXPECT_TRUE(m->HasFlag("Stored", true));
    EXPECT_FALSE(m->HasFlag("Session", false));
    // Wiping the store under a live manager shows that stored flags are looked up there and not
    // remembered by the manager.
    Save::DeleteAll();
    EXPECT_FALSE(m->HasFlag("Stored", true)) << "a wiped store forgets it";
}

TEST_F(KPITest, HasSDKImplementationNeedsOneSetBackEnd) {
    StartStore();
    auto* m = Manager({Entry(Backend())}, Subscriber());
    EXPECT_TRUE(KPIManager::HasSDKImplemetation());
    // The list still has one entry, but its back end is null. An entry alone is not enough, and
    // the query logs an error as well as returning false.
    m->SDKImplementations = {Entry(nullptr)};
    EXPECT_FALSE(KPIManager::HasSDKImplemetation());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "KPIManager's SDK Implementation is invalid"));
}

TEST_F(KPITest, PublisherBackEndSendsLevelStartsAndEnds) {
    StartStore();
    auto* pvl = rt().CreateAsset<PVLKPI>("PVL");
    // The cast gives access to the recorded requests, which the general interface does not need to
    // offer.
    auto& sdk = static_cast<engine::SimulatedPublisherSdk&>(engine::PublisherSdk::Of(rt()));
    using Call = engine::PublisherRequest::Call;
    // Five calls lead to three requests. Start becomes a game start carrying the parsed level,
    // Fail and Complete become game ends, Undefined sends nothing, and "abc" is not a number, so
    // it only logs an error.
    pvl->TrackProgressionEvent("12", ProgressionStatus::Start, nullptr);
    pvl->TrackProgressionEvent("12", ProgressionStatus::Fail, nullptr);
    pvl->TrackProgressionEvent("12", ProgressionStatus::Complete, nullptr);
    pvl->TrackProgressionEvent("12", ProgressionStatus::Undefined, nullptr);
    pvl->TrackProgressionEvent("abc", ProgressionStatus::Start, nullptr);
    ASSERT_EQ(sdk.Requests().size(), 3u);
    EXPECT_EQ(sdk.Requests()[0].call, Call::GameStarted);
    EXPECT_EQ(sdk.Requests()[0].number, 12);
    EXPECT_EQ(sdk.Requests()[1].call, Call::GameFinished);
    // The flag tells success from failure: false for Fail here, true for Complete below.
    EXPECT_FALSE(sdk.Requests()[1].flag);
    // The level number 12 is not passed on with a failed end; the number sent is 0.
    EXPECT_EQ(sdk.Requests()[1].number, 0);
    EXPECT_EQ(sdk.Requests()[2].call, Call::GameFinished);
    EXPECT_TRUE(sdk.Requests()[2].flag);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error on parse outputString to level in PVL KPI Integration!"));
    // This back end names a status by a number in text form, unlike the service back end, which
    // returns words such as "Complete".
    EXPECT_EQ(pvl->GetProgressionTypeName(ProgressionStatus::Start), "1");
}

// Reads the analytics file back, one JSON object per line in the order written. If the file cannot
// be opened the result is empty, which the caller's size check catches; a malformed line makes the
// parser throw.
std::vector<nlohmann::json> AnalyticsLines() {
    std::vector<nlohmann::json> lines;
    auto path = engine::Files::PathOf(engine::JsonLinesAnalytics::FileName);
    std::ifstream in(*path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_F(KPITest, ServiceBackEndJoinsThePartsAndPassesTheValueOn) {
    StartStore();
    auto* service = rt().CreateAsset<ServiceKPI>("Service");
    service->Initialize();
    // The frame rate of a play-time report used to reach the service as 0.
    service->TrackDesignEvent({"QenFPS", "ByPlaytime", "5.000to10.000"}, 58.f, nullptr);
    // Only the second design event carries fields, so its line shows that they end up under
    // "fields" with their own names.
    const CustomFields fields{{"TotalPlayTimeInSeconds", 61.0}};
    service->TrackDesignEvent({"RewardedVideo_Offered", "RV_Boost"}, 0.f, &fields);
    service->TrackProgressionEvent("4", ProgressionStatus::Start, nullptr);
    service->TrackAdEvent(AdType::Interstitial, AdAction::FailedShow, "Net", "IS_Triggered_by_Open");
    service->TrackResourceEvent(2, "Money", 5.f, "Shop", "Shelf");
    auto lines = AnalyticsLines();
    // One line per tracking call, so Initialize writes none. The indexing below relies on this
    // count.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["eventId"], "QenFPS : ByPlaytime : 5.000to10.000");
    EXPECT_EQ(lines[0]["value"], 58.0);
    EXPECT_EQ(lines[0]["mergeFields"], false);
    EXPECT_EQ(lines[1]["eventId"], "RewardedVideo_Offered : RV_Boost");
    EXPECT_EQ(lines[1]["fields"]["TotalPlayTimeInSeconds"], 61.0);
    EXPECT_EQ(lines[2]["category"], "progression");
    EXPECT_EQ(lines[2]["status"], "Start");
    EXPECT_EQ(lines[2]["progression01"], "4");
    EXPECT_EQ(lines[2]["score"], 0);
    EXPECT_EQ(lines[3]["adType"], "Interstitial");
    EXPECT_EQ(lines[3]["action"], "FailedShow");
    EXPECT_EQ(lines[3]["network"], "Net");
    EXPECT_EQ(lines[3]["placement"], "IS_Triggered_by_Open");
    // The service receives flow as a word: the 2 passed above arrives as "Sink".
    EXPECT_EQ(lines[4]["flow"], "Sink");
    EXPECT_EQ(lines[4]["amount"], 5.0);
    EXPECT_EQ(service->GetProgressionTypeName(ProgressionStatus::Complete), "Complete");
}

}  // namespace
}  // namespace kpi_test
