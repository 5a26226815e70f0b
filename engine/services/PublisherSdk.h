// The publisher's ads-and-analytics SDK as the game calls it: rewarded videos, interstitials, game start and
// end notifications, the A/B sample query, the interstitial interval and the settings panel. One interface,
// so a real SDK can replace the simulated one that each runtime installs by default.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class Runtime;

// How a shown ad ended. A network that reports no outcome for an interstitial gives Unknown.
enum class AdOutcome {
    Completed,  // watched to the end (a rewarded video grants its reward)
    Closed,     // closed or skipped before the end
    Failed,     // could not be shown, or broke off
    Unknown,
};

const char* ToString(AdOutcome outcome);

class PublisherSdk {
public:
    using Completion = std::function<void(AdOutcome)>;

    virtual ~PublisherSdk() = default;

    virtual bool IsRewardedVideoReady() = 0;
    virtual bool IsInterstitialReady() = 0;
    // True when the ad is shown. The completion runs on the main thread, at most once; when there is
    // nothing to show it runs (with Failed) before the call returns false.
    virtual bool ShowRewardedVideo(Completion completion) = 0;
    // `delaySeconds` below 0 shows at once; `force` ignores the SDK's own interstitial pacing.
    virtual bool ShowInterstitial(Completion completion, float delaySeconds, bool force) = 0;

    virtual void GameStarted(int level) = 0;
    virtual void GameFinished(bool success, int score) = 0;

    // Whether this player is in the sample of the A/B test with that key.
    virtual bool IsInAbSample(std::string_view testKey) = 0;

    // Minimum seconds between two interstitials that the SDK shows on its own pacing.
    virtual float InterstitialInterval() const = 0;
    virtual void SetInterstitialInterval(float seconds) = 0;

    virtual void ShowSettingsPanel() = 0;

    // The SDK of a runtime: a SimulatedPublisherSdk configured from the data folder unless one was installed.
    static PublisherSdk& Of(Runtime& runtime);
    // Of(Runtime::Current()).
    static PublisherSdk& Current();
    // The current runtime's SDK, or nullptr outside a run.
    static PublisherSdk* CurrentOrNull();
    // Replaces the runtime's SDK (a real one, or a simulation set up by a test).
    static void Install(Runtime& runtime, std::unique_ptr<PublisherSdk> sdk);
};

}  // namespace engine
