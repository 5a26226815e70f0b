#include "src/Quenlo.KPI/QuenloKPISubscriber.h"

#include <chrono>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/services/Application.h"
#include "engine/services/NumberText.h"
#include "src/Quenlo.KPI/KPIManager.h"
#include "src/Quenlo.SaveSystem/Save.h"
#include "src/Quenlo.Utils/Diagnostics/FPSCounter.h"
#include "src/Quenlo.Utils/Splash/SplashScreenController.h"

namespace Quenlo::KPI {

using Quenlo::SaveSystem::PersistentInt;
using Quenlo::SaveSystem::Save;
using Quenlo::Utils::SplashScreenController;
using Quenlo::Utils::FPS::FPSCounter;

namespace {
constexpr const char* PlaytimeReachedPrefix = "PlaytimeReached";

void Add(const std::optional<PersistentInt>& value, int32_t amount) {
    if (value) value->SetValue(value->Value() + amount);
}

std::optional<int64_t> StoredDate(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return engine::NumberText::TryParseInt64(text);
}
}  // namespace

int64_t QuenloKPISubscriber::Today() {
    using namespace std::chrono;
    // Ticks of 100 ns since the first day of year 1, the platform's serialised form of a local date.
    constexpr int64_t TicksPerDay = 864'000'000'000;
    const auto days = (sys_days(engine::Application::LocalDate()) - sys_days(year(1) / January / 1)).count();
    return static_cast<int64_t>(days) * TicksPerDay;
}

std::optional<int64_t> QuenloKPISubscriber::FirstDatePlayed() const {
    return StoredDate(Save::GetString(FirstDatePlayedKey, ""));
}

std::optional<int64_t> QuenloKPISubscriber::LastDayPlayed() const {
    return StoredDate(Save::GetString(LastDatePlayedKey, ""));
}

void QuenloKPISubscriber::InitializePersistent() {
    TotalSessions.emplace(PlayedSessionsKey, 0);
    SessionsToday.emplace(PlayedSessionsThisDayKey, 0);
    TotalDaysPlayed.emplace(PlayedDaysKey, 1);
    totalTime.emplace(PlayedTimeKey, 0);
}

void QuenloKPISubscriber::SubscribeToEvents(KPIManager* kpiManager) {
    manager.Reset(kpiManager);
    InitializePersistent();
    if (TotalSessions->Value() == 0) Save::SetString(FirstDatePlayedKey, std::to_string(Today()));
    Add(TotalSessions, 1);
    Add(SessionsToday, 1);
    SaveDate();
    GameLaunched();
    if (developingStage == DevelopingStage::RR) SubscribeToEventsRR(kpiManager);
    SubscribeToEventsCPI(kpiManager);
}

void QuenloKPISubscriber::UnsubscribeToEvents(KPIManager* kpiManager) {
    SaveTime();
    if (developingStage == DevelopingStage::RR) UnsubscribeToEventsRR(kpiManager);
    UnsubscribeToEventsCPI(kpiManager);
}

void QuenloKPISubscriber::SubscribeToEventsCPI(KPIManager*) {
    SplashScreenController::OnSplashScreenStarted.Add(this, &QuenloKPISubscriber::SplashScreenInitialization);
    SplashScreenController::OnAllLogosShowed.Add(this, &QuenloKPISubscriber::LoadingFirstGameScene);
}

void QuenloKPISubscriber::UnsubscribeToEventsCPI(KPIManager*) {
    SplashScreenController::OnSplashScreenStarted.Remove(this, &QuenloKPISubscriber::SplashScreenInitialization);
    SplashScreenController::OnAllLogosShowed.Remove(this, &QuenloKPISubscriber::LoadingFirstGameScene);
}

void QuenloKPISubscriber::SaveDate() {
    const std::string last = Save::GetString(LastDatePlayedKey, Save::GetString(FirstDatePlayedKey, ""));
    const int64_t today = Today();
    if (StoredDate(last) != today) {
        Add(TotalDaysPlayed, 1);
        if (SessionsToday) SessionsToday->SetValue(0);
    }
    Save::SetString(LastDatePlayedKey, std::to_string(today));
}

void QuenloKPISubscriber::Tick() {
    // The scaled clock: no play time accrues while the game stands still (paused, ad on screen).
    playedTimeAddition += engine::Time::DeltaTime();
    if (playedTimeAddition > static_cast<float>(playedTimeAdditionInterval)) SaveTime();
    FPSUpdate();
}

void QuenloKPISubscriber::ApplicationPaused(bool paused) {
    if (paused) SaveTime();
}

int32_t QuenloKPISubscriber::StoredPlayedTime() const { return totalTime ? totalTime->Value() : 0; }

int32_t QuenloKPISubscriber::TotalTimeInSeconds() const {
    return static_cast<int32_t>(std::floor(playedTimeAddition + static_cast<float>(StoredPlayedTime())));
}

int32_t QuenloKPISubscriber::SessionTimeInMinutes() const {
    return static_cast<int32_t>(std::floor((playedTimeAddition + static_cast<float>(sessionTime)) / 60.f));
}

float QuenloKPISubscriber::CriticalEventThreshold() const { return FPSCounter::AverageFPS() * criticalFPSThreshold; }

bool QuenloKPISubscriber::HadFirstInput() const {
    KPIManager* m = Manager();
    return m && m->HasFlag("FirstPlayerInput", false);
}

void QuenloKPISubscriber::SaveTime() {
    if (!totalTime) return;  // never subscribed
    const auto whole = static_cast<int32_t>(std::floor(playedTimeAddition));
    totalTime->SetValue(totalTime->Value() + whole);
    sessionTime += whole;
    playedTimeAddition = 0.f;
    TotalTimeProgression(TotalTimeInSeconds() / 60, PlaytimeReachedPrefix, true, "PlayTimeMilestoneReached");
    TotalTimeProgression(sessionTime / 60, "SessionTimeReached", false, "SessionPlayTimeMilestoneReached");
}

void QuenloKPISubscriber::TotalTimeProgression(int32_t playTimeInMinutes, const std::string& keyPrefix,
                                               bool usePersistentFlag, const std::string& eventText) {
    KPIManager* m = Manager();
    const MilestoneFormatter* formatter = playTimeFormatter.Get();
    if (!m || !formatter || !formatter->HasReachedMilestone(static_cast<float>(playTimeInMinutes))) return;
    const std::string bucket = formatter->Format(static_cast<float>(playTimeInMinutes));
    const std::string key = keyPrefix + ":" + bucket;
    if (m->HasFlag(key, usePersistentFlag)) return;
    m->SetFlag(key, usePersistentFlag);
    m->TrackDesignEvent(std::vector<std::string>{eventText, bucket}, 0.f);
    if (keyPrefix == PlaytimeReachedPrefix) {
        FPSByTime();
        FPSByTimeGrouped();
    }
}

void QuenloKPISubscriber::FPSByTime() {
    KPIManager* m = Manager();
    if (!m || !playTimeFormatter) return;
    const float average = std::trunc(FPSCounter::AverageFPS());
    m->TrackDesignEvent(
        std::vector<std::string>{"QenFPS", "ByPlaytime",
                                 playTimeFormatter->Format(static_cast<float>(TotalTimeInSeconds() / 60))},
        average);
}

void QuenloKPISubscriber::FPSByTimeGrouped() {
    KPIManager* m = Manager();
    if (!m || !playTimeFormatter || !fpsFormatter) return;
    const float average = std::trunc(FPSCounter::AverageFPS());
    if (!fpsFormatter->HasReachedMilestone(average)) return;
    m->TrackDesignEvent(
        std::vector<std::string>{"QenFPS", "ByPlaytimeGrouped",
                                 playTimeFormatter->Format(static_cast<float>(TotalTimeInSeconds() / 60)),
                                 fpsFormatter->Format(average)},
        0.f);
}

void QuenloKPISubscriber::OnTotalPlaytimeMilestone() {
    FPSByTime();
    FPSByTimeGrouped();
}

void QuenloKPISubscriber::FPSUpdate() {
    if (!HadFirstInput()) return;
    const float frame = engine::Time::DeltaTime();
    if (timerCriticalEvents < timeToTestCriticalEvents) {
        timerCriticalEvents += frame;
        return;
    }
    const float current = FPSCounter::CurrentFPS();
    const float limit = CriticalEventThreshold();
    if (insideCriticalEvent) {
        if (current > limit) {
            insideCriticalEvent = false;
            CriticalFPSEventEnded(criticalFPSEventTimer);
        } else {
            criticalFPSEventTimer += frame;
        }
    } else if (current < limit) {
        insideCriticalEvent = true;
        criticalFPSEventTimer = 0.f;
        CriticalFPSEventStarted();
    }
}

void QuenloKPISubscriber::CriticalFPSEventStarted() {
    if (KPIManager* m = Manager())
        m->TrackDesignEvent(std::vector<std::string>{"QenFPS", "CriticalEventStarted"},
                            static_cast<float>(StoredPlayedTime()) + playedTimeAddition);
}

void QuenloKPISubscriber::CriticalFPSEventEnded(float criticalEventDuration) {
    if (KPIManager* m = Manager())
        m->TrackDesignEvent(std::vector<std::string>{"QenFPS", "CriticalEventEnded"}, criticalEventDuration);
}

void QuenloKPISubscriber::GameLaunched() {
    KPIManager* m = Manager();
    if (!m) return;
    if (!m->HasFlag("GameLaunchedFirstTime", true)) {
        m->SetFlag("GameLaunchedFirstTime", true);
        FirstTimeGameLaunched();
    }
    m->TrackDesignEvent("GameLaunched", 0.f);
}

void QuenloKPISubscriber::FirstTimeGameLaunched() {
    if (KPIManager* m = Manager()) m->TrackDesignEvent("FirstTimeGameLaunched", 0.f);
}

void QuenloKPISubscriber::SplashScreenInitialization() {
    if (KPIManager* m = Manager()) m->TrackDesignEvent("Initializing SplashScreen", 0.f);
}

void QuenloKPISubscriber::LoadingFirstGameScene() {
    if (KPIManager* m = Manager()) m->TrackDesignEvent("LoadingFirstGameScene", 0.f);
}

void QuenloKPISubscriber::InitializingGameManager() {
    if (KPIManager* m = Manager()) m->TrackDesignEvent("Initializing GameManager", 0.f);
}

void QuenloKPISubscriber::SDKInitialized(const std::string& sdkName) {
    if (KPIManager* m = Manager()) m->TrackDesignEvent(sdkName + "_Initialized", 0.f);
}

void QuenloKPISubscriber::FirstPlayerInput() {
    KPIManager* m = Manager();
    if (!m || m->HasFlag("FirstPlayerInput", false)) return;
    m->SetFlag("FirstPlayerInput", false);
    m->TrackDesignEvent("FirstPlayerInput", 0.f);
}

void QuenloKPISubscriber::LevelStart(int32_t level) {
    if (KPIManager* m = Manager()) m->TrackProgressionEvent(std::to_string(level), ProgressionStatus::Start);
}

void QuenloKPISubscriber::LevelComplete(int32_t level) {
    if (KPIManager* m = Manager()) m->TrackProgressionEvent(std::to_string(level), ProgressionStatus::Complete);
}

void QuenloKPISubscriber::TutorialStep(const std::string& stepName) {
    if (KPIManager* m = Manager())
        m->TrackDesignEvent(std::vector<std::string>{"TutorialStep", stepName}, static_cast<float>(StoredPlayedTime()));
}

void QuenloKPISubscriber::TotalUnitsCollected(const std::string& unitName, int32_t newValue) {
    KPIManager* m = Manager();
    const MilestoneFormatter* formatter = totalCoinsFormatter.Get();
    if (!m || !formatter || !formatter->HasReachedMilestone(static_cast<float>(newValue))) return;
    const std::string bucket = formatter->Format(static_cast<float>(newValue));
    const std::string key = unitName + "_" + bucket;
    if (m->HasFlag(key, true)) return;
    m->SetFlag(key, true);
    m->TrackDesignEvent(std::vector<std::string>{"Total" + unitName + "Collected", bucket}, 0.f);
}

void QuenloKPISubscriber::AdFunnelEvent(const char* eventName, const std::string& adPlacement) {
    KPIManager* m = Manager();
    if (!m) return;
    const CustomFields fields{
        {"TotalPlayTimeInSeconds", static_cast<double>(static_cast<float>(StoredPlayedTime()) + playedTimeAddition)}};
    m->TrackDesignEvent(std::vector<std::string>{eventName, adPlacement}, 0.f, &fields);
}

void QuenloKPISubscriber::InterstitialCalled(const std::string& adPlacement) {
    AdFunnelEvent("Interstitial_Called", adPlacement);
}
void QuenloKPISubscriber::RewardedVideoOffered(const std::string& adPlacement) {
    AdFunnelEvent("RewardedVideo_Offered", adPlacement);
}
void QuenloKPISubscriber::RewardedVideoAccepted(const std::string& adPlacement) {
    AdFunnelEvent("RewardedVideo_Accepted", adPlacement);
}
void QuenloKPISubscriber::RewardedVideoRefused(const std::string& adPlacement) {
    AdFunnelEvent("RewardedVideo_Refused", adPlacement);
}

void QuenloKPISubscriber::InterstitialShow(const std::string& adSDKName, const std::string& adPlacement) {
    if (KPIManager* m = Manager()) m->TrackAdEvent(AdType::Interstitial, AdAction::Show, adSDKName, adPlacement);
}
void QuenloKPISubscriber::InterstitialFailShow(const std::string& adSDKName, const std::string& adPlacement) {
    if (KPIManager* m = Manager()) m->TrackAdEvent(AdType::Interstitial, AdAction::FailedShow, adSDKName, adPlacement);
}
void QuenloKPISubscriber::RewardedVideoShow(const std::string& adSDKName, const std::string& adPlacement) {
    if (KPIManager* m = Manager()) m->TrackAdEvent(AdType::RewardedVideo, AdAction::Show, adSDKName, adPlacement);
}
void QuenloKPISubscriber::RewardedReceived(const std::string& adSDKName, const std::string& adPlacement) {
    if (KPIManager* m = Manager())
        m->TrackAdEvent(AdType::RewardedVideo, AdAction::RewardReceived, adSDKName, adPlacement);
}
void QuenloKPISubscriber::RewardedVideoFailShow(const std::string& adSDKName, const std::string& adPlacement) {
    if (KPIManager* m = Manager()) m->TrackAdEvent(AdType::RewardedVideo, AdAction::FailedShow, adSDKName, adPlacement);
}

void QuenloKPISubscriber::Describe(engine::Schema<QuenloKPISubscriber>& s) {
    s.Field("developingStage", &QuenloKPISubscriber::developingStage)
        .Field("criticalFPSThreshold", &QuenloKPISubscriber::criticalFPSThreshold)
        .Field("timeToTestCriticalEvents", &QuenloKPISubscriber::timeToTestCriticalEvents)
        .Field("totalCoinsFormatter", &QuenloKPISubscriber::totalCoinsFormatter)
        .Field("fpsFormatter", &QuenloKPISubscriber::fpsFormatter)
        .Field("playTimeFormatter", &QuenloKPISubscriber::playTimeFormatter)
        .Field("playedTimeAdditionInterval", &QuenloKPISubscriber::playedTimeAdditionInterval);
}

}  // namespace Quenlo::KPI

ENGINE_REGISTER_TYPE(Quenlo::KPI::QuenloKPISubscriber, "Quenlo.KPI.QuenloKPISubscriber", Quenlo::KPI::KPISubscriber)
