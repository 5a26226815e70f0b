// The analytics service SDK as the game calls it: design, progression, resource and ad events. One
// interface, so a real SDK can replace the default, which appends each event as one JSON object a line to
// "analytics.jsonl" in the data folder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Runtime;

// The service's own numbering; callers pass theirs unchanged.
enum class AnalyticsProgressionStatus { Undefined, Start, Complete, Fail };
enum class AnalyticsAdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class AnalyticsAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AnalyticsFlow { Undefined, Source, Sink };

const char* ToString(AnalyticsProgressionStatus status);
const char* ToString(AnalyticsAdType type);
const char* ToString(AnalyticsAdAction action);
const char* ToString(AnalyticsFlow flow);

using AnalyticsValue = std::variant<bool, int64_t, double, std::string>;
using AnalyticsFields = std::map<std::string, AnalyticsValue, std::less<>>;

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    // Starts a play session; events sent before it still go out, counted in the previous session.
    virtual void Initialize() = 0;
    virtual void DesignEvent(std::string_view eventId, double value, const AnalyticsFields& fields,
                             bool mergeFields) = 0;
    virtual void ProgressionEvent(AnalyticsProgressionStatus status, std::string_view progression01,
                                  std::string_view progression02, std::string_view progression03, int score,
                                  const AnalyticsFields& fields, bool mergeFields) = 0;
    virtual void ResourceEvent(AnalyticsFlow flow, std::string_view currency, float amount, std::string_view itemType,
                               std::string_view itemId) = 0;
    virtual void AdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                         std::string_view placement) = 0;
    // The service's name of a progression status ("Start").
    virtual std::string ProgressionStatusName(AnalyticsProgressionStatus status) const { return ToString(status); }

    // The SDK of a runtime: a JsonLinesAnalytics in the data folder unless one was installed.
    static AnalyticsSdk& Of(Runtime& runtime);
    static AnalyticsSdk& Current();
    static void Install(Runtime& runtime, std::unique_ptr<AnalyticsSdk> sdk);
};

// The default: one JSON object a line, with "time" (UTC, ISO 8601 with milliseconds), "session" (the
// play-session count, kept across runs in "analytics_session.txt"), "category" and the event's values.
class JsonLinesAnalytics : public AnalyticsSdk {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";
    static constexpr std::string_view SessionFileName = "analytics_session.txt";

    void Initialize() override;
    void DesignEvent(std::string_view eventId, double value, const AnalyticsFields& fields, bool mergeFields) override;
    void ProgressionEvent(AnalyticsProgressionStatus status, std::string_view progression01,
                          std::string_view progression02, std::string_view progression03, int score,
                          const AnalyticsFields& fields, bool mergeFields) override;
    void ResourceEvent(AnalyticsFlow flow, std::string_view currency, float amount, std::string_view itemType,
                       std::string_view itemId) override;
    void AdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                 std::string_view placement) override;

    int SessionCount() const { return session_; }
    bool IsInitialized() const { return initialized_; }

private:
    // Before Initialize, events count in the last stored session.
    int SessionForEvent();
    int session_ = 0;
    bool initialized_ = false;
};

}  // namespace engine
