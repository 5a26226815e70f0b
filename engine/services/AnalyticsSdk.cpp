/*
 * Provides the default analytics backend, which appends events to a local file, and the lookup
 * that hands a runtime its SDK. Each event method builds a JSON object and passes it to Append
 * with the number from SessionForEvent; Append adds the time and writes one line. Initialize
 * raises the stored session count and saves it, so it belongs once at the start of a play session,
 * before that session's events.
 */
#include "engine/services/AnalyticsSdk.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Application.h"
#include "engine/services/InstalledSdk.h"
#include "engine/services/NumberText.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

using Json = nlohmann::json;

using Slot = detail::InstalledSdk<AnalyticsSdk>;

// The visit keeps the held type, so a bool is written as true or false and an int64_t as an
// integer, not as text. No fields give {} rather than null.
Json FieldsToJson(const AnalyticsFields& fields) {
    Json out = Json::object();
    for (auto& entry : fields) std::visit([&](const auto& v) { out[entry.first] = v; }, entry.second);
    return out;
}

std::string TimeStamp() {
    auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(Application::UtcNow());
    // Whole seconds are split off so the milliseconds can be printed on their own, padded to three
    // digits: 7 ms after second 12 reads 12.007Z.
    auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(now);
    auto millis = (now - seconds).count();
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", seconds, millis);
}

int StoredSessionCount() {
    auto text = Files::Read(JsonLinesAnalytics::SessionFileName);
    // No file counts as 0 without a warning, as on a first run; text that is not a number, or a
    // negative one, also gives 0 but is logged.
    if (!text) return 0;
    auto count = NumberText::TryParseInt(*text);
    if (!count || *count < 0) {
        Log::Warning("Analytics: {} does not hold a session count; counting from 0",
                     JsonLinesAnalytics::SessionFileName);
        return 0;
    }
    return *count;
}

}  // namespace

const char* ToString(AnalyticsProgressionStatus status) {
    switch (status) {
        case AnalyticsProgressionStatus::Start:
            return "Start";
        case AnalyticsProgressionStatus::Complete:
            return "Complete";
        case AnalyticsProgressionStatus::Fail:
            return "Fail";
        case AnalyticsProgressionStatus::Undefined:
            break;
    }
    // Undefined and numbers outside the enum both end here, since callers' values are passed on
    // unchanged.
    return "Undefined";
}

const char* ToString(AnalyticsAdType type) {
    switch (type) {
        case AnalyticsAdType::Video:
            return "Video";
        case AnalyticsAdType::RewardedVideo:
            return "RewardedVideo";
        case AnalyticsAdType::Playable:
            return "Playable";
        case AnalyticsAdType::Interstitial:
            return "Interstitial";
        case AnalyticsAdType::OfferWall:
            return "OfferWall";
        case AnalyticsAdType::Banner:
            return "Banner";
        case AnalyticsAdType::Undefined:
            break;
    }
    return "Undefined";
}

const char* ToString(AnalyticsAdAction action) {
    switch (action) {
        case AnalyticsAdAction::Clicked:
            return "Clicked";
        case AnalyticsAdAction::Show:
            return "Show";
        case AnalyticsAdAction::FailedShow:
            return "FailedShow";
        case AnalyticsAdAction::RewardReceived:
            return "RewardReceived";
        case AnalyticsAdAction::Request:
            return "Request";
        case AnalyticsAdAction::Loaded:
            return "Loaded";
        case AnalyticsAdAction::Undefined:
            break;
    }
    return "Undefined";
}

const char* ToString(AnalyticsFlow flow) {
    switch (flow) {
        case AnalyticsFlow::Source:
            return "Source";
        case AnalyticsFlow::Sink:
            return "Sink";
        case AnalyticsFlow::Undefined:
            break;
    }
    return "Undefined";
}

AnalyticsSdk& AnalyticsSdk::Of(Runtime& runtime) {
    return Slot::Of(runtime,
                    [](Runtime&) -> std::unique_ptr<AnalyticsSdk> { return std::make_unique<JsonLinesAnalytics>(); });
}

AnalyticsSdk& AnalyticsSdk::Current() { return Of(Runtime::Current()); }

void AnalyticsSdk::Install(Runtime& runtime, std::unique_ptr<AnalyticsSdk> sdk) {
    Slot::Install(runtime, std::move(sdk));
}

namespace {
// One event as one line; text that is not UTF-8 is replaced rather than refused.
void Append(int session, Json event) {
    Json line = Json::object();
    line["time"] = TimeStamp();
    line["session"] = session;
    // The event's keys are copied last, so one named time or session would replace the value set
    // above. Json objects sort their keys, so the order in the file is alphabetical, not the order
    // of insertion.
    for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = *it;
    auto path = Files::PathOf(JsonLinesAnalytics::FileName);
    if (!path) return;
    std::ofstream out(*path, std::ios::app | std::ios::binary);
    // Indent -1 keeps the object on one line, and line breaks inside strings are escaped, so an
    // event cannot spread over several lines.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    // Flushing before the check brings a failed write to light here; otherwise it could surface
    // when the stream closes, after the test.
    out.flush();
    if (!out) Log::Error("Analytics: cannot append to {}", path->string());
}
}  // namespace

void JsonLinesAnalytics::Initialize() {
    // A stored 4 makes this session 5. Calling this again starts another session.
    session_ = StoredSessionCount() + 1;
    initialized_ = true;
    Files::Write(SessionFileName, std::to_string(session_));
}

int JsonLinesAnalytics::SessionForEvent() {
    // Until Initialize has run, the file is read again for each event; the count is 0 when nothing
    // is stored.
    if (!initialized_) session_ = StoredSessionCount();
    return session_;
}

void JsonLinesAnalytics::DesignEvent(std::string_view eventId, double value, const AnalyticsFields& fields,
                                     bool mergeFields) {
    // A list of pairs that each begin with a string becomes a JSON object, not an array; an entry
    // of another shape would change that.
    Append(SessionForEvent(), {{"category", "design"},
                               {"eventId", eventId},
                               {"value", value},
                               {"fields", FieldsToJson(fields)},
                               {"mergeFields", mergeFields}});
}

void JsonLinesAnalytics::ProgressionEvent(AnalyticsProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02, std::string_view progression03, int score,
                                          const AnalyticsFields& fields, bool mergeFields) {
    Append(SessionForEvent(), {{"category", "progression"},
                               {"status", ToString(status)},
                               {"progression01", progression01},
                               {"progression02", progression02},
                               {"progression03", progression03},
                               {"score", score},
                               {"fields", FieldsToJson(fields)},
                               {"mergeFields", mergeFields}});
}

void JsonLinesAnalytics::ResourceEvent(AnalyticsFlow flow, std::string_view currency, float amount,
                                       std::string_view itemType, std::string_view itemId) {
    // The amount is widened from float to double, so 0.1f is written as 0.10000000149011612.
    Append(SessionForEvent(), {{"category", "resource"},
                               {"flow", ToString(flow)},
                               {"currency", currency},
                               {"amount", amount},
                               {"itemType", itemType},
                               {"itemId", itemId}});
}

void JsonLinesAnalytics::AdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                                 std::string_view placement) {
    Append(SessionForEvent(), {{"category", "ad"},
                               {"action", ToString(action)},
                               {"adType", ToString(type)},
                               {"network", network},
                               {"placement", placement}});
}

}  // namespace engine
