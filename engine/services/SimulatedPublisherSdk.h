// The default publisher SDK: behaves like a real ad network on the unscaled clock and records every request.
// An ad becomes ready some time after it was asked to load, shows for a set time, then completes on the
// main thread with the configured outcome and loads the next one. Its behaviour comes from
// "publisher_sdk.json" in the data folder, from tests and from the debug panel; the window draws the shown
// ad from CurrentAd() and calls Close or Skip.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/PublisherSdk.h"

namespace engine {

enum class AdKind { RewardedVideo, Interstitial };

const char* ToString(AdKind kind);

struct SimulatedAdSettings {
    bool fills = true;        // false: the network never has an ad of this kind
    float loadSeconds = 1.f;  // from a load request until the ad is ready
    float showSeconds = 3.f;  // how long a shown ad stays; 0 or less completes inside the show call
    AdOutcome outcome = AdOutcome::Completed;
};

struct SimulatedPublisherSettings {
    SimulatedAdSettings rewardedVideo;
    SimulatedAdSettings interstitial;
    std::map<std::string, bool, std::less<>> abSamples;  // test key -> in sample; absent keys are out
    float interstitialInterval = 60.f;

    static constexpr std::string_view FileName = "publisher_sdk.json";
    // Reads the file from the data folder; a missing file gives the defaults, a malformed one the defaults
    // with a warning line naming the problem.
    static SimulatedPublisherSettings Load();
};

// One call the game made, as tests read it.
struct PublisherRequest {
    enum class Call {
        IsRewardedVideoReady,
        IsInterstitialReady,
        ShowRewardedVideo,
        ShowInterstitial,
        GameStarted,
        GameFinished,
        IsInAbSample,
        SetInterstitialInterval,
        ShowSettingsPanel,
    };
    PublisherRequest(Call c, bool answer = false) : call(c), accepted(answer) {}
    Call call;
    bool accepted = false;  // a show that was accepted, a readiness or sample answer
    int number = 0;         // level or score
    float seconds = 0.f;    // delay or interval
    bool flag = false;      // force flag, success flag
    std::string key;        // A/B test key
};

const char* ToString(PublisherRequest::Call call);

class SimulatedPublisherSdk : public PublisherSdk, public RuntimeSystem {
public:
    explicit SimulatedPublisherSdk(Runtime& runtime, SimulatedPublisherSettings settings = {});
    ~SimulatedPublisherSdk() override;

    bool IsRewardedVideoReady() override;
    bool IsInterstitialReady() override;
    bool ShowRewardedVideo(Completion completion) override;
    bool ShowInterstitial(Completion completion, float delaySeconds, bool force) override;
    void GameStarted(int level) override;
    void GameFinished(bool success, int score) override;
    bool IsInAbSample(std::string_view testKey) override;
    float InterstitialInterval() const override { return settings_.interstitialInterval; }
    void SetInterstitialInterval(float seconds) override;
    void ShowSettingsPanel() override;

    // ---- configuration (tests, debug panel) ----
    SimulatedPublisherSettings& Settings() { return settings_; }
    // New settings take effect for the next load and show; ads already loading keep their ready time.
    void Configure(SimulatedPublisherSettings settings) { settings_ = std::move(settings); }
    // Makes an ad of the kind ready now (or after its load time when `immediately` is false).
    void RequestLoad(AdKind kind, bool immediately = false);

    // ---- the shown ad, for the window's ad panel ----
    struct ShownAd {
        AdKind kind;
        float secondsLeft;
    };
    std::optional<ShownAd> CurrentAd() const;
    // The player closes the ad before its end: it completes with Closed.
    void Close();
    // Ends the wait at once with the configured outcome.
    void Skip();
    bool IsSettingsPanelOpen() const { return settingsPanelOpen_; }
    void CloseSettingsPanel() { settingsPanelOpen_ = false; }

    // ---- what was asked ----
    const std::vector<PublisherRequest>& Requests() const { return requests_; }
    size_t CountOf(PublisherRequest::Call call) const;
    void ClearRequests() { requests_.clear(); }

    // The runtime's SDK when it is this simulation, else nullptr.
    static SimulatedPublisherSdk* Find(Runtime& runtime);

    // Completes a shown ad whose time is up.
    void SampleInput() override;

private:
    struct Slot {
        double readyAt = 0;  // unscaled seconds
        bool loading = false;
    };
    Slot& SlotOf(AdKind kind) { return kind == AdKind::RewardedVideo ? rewarded_ : interstitial_; }
    const SimulatedAdSettings& SettingsOf(AdKind kind) const {
        return kind == AdKind::RewardedVideo ? settings_.rewardedVideo : settings_.interstitial;
    }
    bool Ready(AdKind kind);
    // Appends the call to what was asked; the reference lasts until the next call is recorded.
    PublisherRequest& Record(PublisherRequest::Call call, bool accepted = false);
    bool AnswerReady(AdKind kind, PublisherRequest::Call call);
    bool Show(AdKind kind, Completion completion, PublisherRequest request);
    void Finish(AdOutcome outcome);
    double Now() const;

    Runtime& runtime_;
    SimulatedPublisherSettings settings_;
    Slot rewarded_, interstitial_;
    struct Showing {
        AdKind kind;
        double endsAt;
        Completion completion;
    };
    std::optional<Showing> showing_;
    double lastInterstitialEnd_ = -1e9;
    bool settingsPanelOpen_ = false;
    std::vector<PublisherRequest> requests_;
};

}  // namespace engine
