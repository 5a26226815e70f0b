// The standard subscriber: counts sessions, days and play time in the save store, reports play-time
// milestones with the frame-rate reports that follow them, watches for frame-rate drops, and offers the
// ready-made level, tutorial, money and ad-funnel operations that a game's subscriber binds to its events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.KPI/KPISubscriber.h"
#include "src/Quenlo.KPI/KPITypes.h"
#include "src/Quenlo.KPI/MilestoneFormatter.h"
#include "src/Quenlo.SaveSystem/PersistentValues.h"

namespace Quenlo::KPI {

class QuenloKPISubscriber : public KPISubscriber {
public:
    DevelopingStage developingStage = DevelopingStage::CPI;
    float criticalFPSThreshold = 0.7f;
    float timeToTestCriticalEvents = 5.f;
    engine::Ref<MilestoneFormatter> totalCoinsFormatter;
    engine::Ref<MilestoneFormatter> fpsFormatter;
    engine::Ref<MilestoneFormatter> playTimeFormatter;
    int32_t playedTimeAdditionInterval = 60;
    int32_t sessionTime = 0;
    float playedTimeAddition = 0.f;
    std::optional<Quenlo::SaveSystem::PersistentInt> totalTime;
    bool insideCriticalEvent = false;
    float criticalFPSEventTimer = 0.f;
    float timerCriticalEvents = 0.f;
    std::optional<Quenlo::SaveSystem::PersistentInt> TotalSessions;
    std::optional<Quenlo::SaveSystem::PersistentInt> SessionsToday;
    std::optional<Quenlo::SaveSystem::PersistentInt> TotalDaysPlayed;

    static constexpr const char* PlayedSessionsKey = "PlayedSessions";
    static constexpr const char* PlayedSessionsThisDayKey = "PlayedSessionsThisDay";
    static constexpr const char* PlayedDaysKey = "PlayedDays";
    static constexpr const char* PlayedTimeKey = "PlayedTime";
    static constexpr const char* FirstDatePlayedKey = "FirstDatePlayed";
    static constexpr const char* LastDatePlayedKey = "LastDatePlayed";

    void SubscribeToEvents(KPIManager* kpiManager) override;
    void UnsubscribeToEvents(KPIManager* kpiManager) override;
    void Tick() override;
    void ApplicationPaused(bool paused) override;
    virtual void InitializePersistent();
    virtual void SubscribeToEventsCPI(KPIManager* kpiManager);
    virtual void UnsubscribeToEventsCPI(KPIManager* kpiManager);
    virtual void SubscribeToEventsRR(KPIManager*) {}
    virtual void UnsubscribeToEventsRR(KPIManager*) {}

    bool HadFirstInput() const;
    int32_t TotalTimeInSeconds() const;
    int32_t TotalTimeInMinutes() const { return TotalTimeInSeconds() / 60; }
    int32_t SessionTimeInMinutes() const;
    float CriticalEventThreshold() const;
    // The stored dates, as their serialised 64-bit values; nothing when not stored or unreadable.
    std::optional<int64_t> FirstDatePlayed() const;
    std::optional<int64_t> LastDayPlayed() const;
    // Today's local calendar date at midnight, in the stored form.
    static int64_t Today();

    void GameLaunched();
    void FirstTimeGameLaunched();
    void SplashScreenInitialization();
    void LoadingFirstGameScene();
    void InitializingGameManager();
    void SDKInitialized(const std::string& sdkName);
    void FirstPlayerInput();
    void TotalTimeProgression(int32_t playTimeInMinutes, const std::string& keyPrefix, bool usePersistentFlag,
                              const std::string& eventText);
    void FPSByTime();
    void FPSByTimeGrouped();
    void OnTotalPlaytimeMilestone();
    void CriticalFPSEventStarted();
    void CriticalFPSEventEnded(float criticalEventDuration);
    void LevelStart(int32_t level);
    void LevelComplete(int32_t level);
    void TutorialStep(const std::string& stepName);
    void TotalUnitsCollected(const std::string& unitName, int32_t newValue);
    void InterstitialCalled(const std::string& adPlacement);
    void RewardedVideoOffered(const std::string& adPlacement);
    void RewardedVideoAccepted(const std::string& adPlacement);
    void RewardedVideoRefused(const std::string& adPlacement);
    void InterstitialShow(const std::string& adSDKName, const std::string& adPlacement);
    void InterstitialFailShow(const std::string& adSDKName, const std::string& adPlacement);
    void RewardedVideoShow(const std::string& adSDKName, const std::string& adPlacement);
    void RewardedReceived(const std::string& adSDKName, const std::string& adPlacement);
    void RewardedVideoFailShow(const std::string& adSDKName, const std::string& adPlacement);

    void SaveTime();
    void SaveDate();
    void FPSUpdate();

    static void Describe(engine::Schema<QuenloKPISubscriber>& s);

protected:
    KPIManager* Manager() const { return manager.Get(); }

private:
    void AdFunnelEvent(const char* eventName, const std::string& adPlacement);
    int32_t StoredPlayedTime() const;
};

}  // namespace Quenlo::KPI
