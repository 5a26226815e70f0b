/*
 * Plays the part of an ad network on the runtime's clock, with no real ads. Each ad kind has a
 * slot that RequestLoad fills after a delay; Show empties it and sets showing_, and Finish clears
 * that, starts the next load and reports the outcome. One ad at most is on show at a time, and it
 * ends through SampleInput, Close or Skip, or at once when its length is zero. Calls made through
 * the SDK interface, except reading the interval, are kept in requests_ with their answers.
 * Settings come from a JSON file, where a bad entry costs a warning and not the whole file.
 */
#include "engine/services/SimulatedPublisherSdk.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// The match is exact, including upper and lower case.
std::optional<AdOutcome> OutcomeFromName(std::string_view name) {
    for (auto o : {AdOutcome::Completed, AdOutcome::Closed, AdOutcome::Failed, AdOutcome::Unknown})
        if (name == ToString(o)) return o;
    return std::nullopt;
}

// Reads what it knows, warns about the rest; a wrong value keeps its default.
class SettingsReader {
public:
    // Copies the name, so the reader does not depend on the caller's text.
    explicit SettingsReader(std::string_view file) : file_(file) {}

    void Warn(std::string_view where, std::string_view reason) {
        Log::Warning("Publisher SDK: {}: {}: {}; the default is used", file_, where, reason);
    }

    // Takes whole and fractional numbers alike. Negative ones pass too; the code that uses the
    // times treats a negative load or show time as zero.
    template <class T>
    void Number(const Json& j, std::string_view where, T& out) {
        if (!j.is_number()) return Warn(where, "expected a number");
        out = j.get<T>();
    }
    void Bool(const Json& j, std::string_view where, bool& out) {
        if (!j.is_boolean()) return Warn(where, "expected true or false");
        out = j.get<bool>();
    }

    // `where` is the path so far, so a warning names the exact entry, such as
    // "/rewardedVideo/fills". Keys that are absent leave their fields in `out` untouched.
    void Ad(const Json& j, const std::string& where, SimulatedAdSettings& out) {
        if (!j.is_object()) return Warn(where, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string at = where + "/" + it.key();
            if (it.key() == "fills")
                Bool(*it, at, out.fills);
            else if (it.key() == "loadSeconds")
                Number(*it, at, out.loadSeconds);
            else if (it.key() == "showSeconds")
                Number(*it, at, out.showSeconds);
            else if (it.key() == "outcome") {
                // The type is checked first because get<std::string> throws on a value that is not
                // a string.
                auto outcome = it->is_string() ? OutcomeFromName(it->get<std::string>()) : std::nullopt;
                if (outcome)
                    out.outcome = *outcome;
                else
                    Warn(at, "expected \"Completed\", \"Closed\", \"Failed\" or \"Unknown\"");
            } else
                Warn(at, "unknown key");
        }
    }

    void Read(const Json& j, SimulatedPublisherSettings& out) {
        if (!j.is_object()) return Warn("/", "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string at = "/" + it.key();
            if (it.key() == "rewardedVideo")
                Ad(*it, at, out.rewardedVideo);
            else if (it.key() == "interstitial")
                Ad(*it, at, out.interstitial);
            else if (it.key() == "interstitialInterval")
                Number(*it, at, out.interstitialInterval);
            else if (it.key() == "abSamples") {
                if (!it->is_object()) {
                    Warn(at, "expected an object of test keys");
                    continue;
                }
                for (auto s = it->begin(); s != it->end(); ++s) {
                    // Set afresh for each key, so a value that is not a boolean is stored as false
                    // and does not inherit the one before.
                    bool inSample = false;
                    Bool(*s, at + "/" + s.key(), inSample);
                    out.abSamples[s.key()] = inSample;
                }
            } else
                Warn(at, "unknown key");
        }
    }

private:
    std::string file_;
};

}  // namespace

// Worded for the log lines below; Show picks "a" or "an" to suit these two texts.
const char* ToString(AdKind kind) { return kind == AdKind::RewardedVideo ? "rewarded video" : "interstitial"; }

const char* ToString(PublisherRequest::Call call) {
    using C = PublisherRequest::Call;
    switch (call) {
        case C::IsRewardedVideoReady:
            return "IsRewardedVideoReady";
        case C::IsInterstitialReady:
            return "IsInterstitialReady";
        case C::ShowRewardedVideo:
            return "ShowRewardedVideo";
        case C::ShowInterstitial:
            return "ShowInterstitial";
        case C::GameStarted:
            return "GameStarted";
        case C::GameFinished:
            return "GameFinished";
        case C::IsInAbSample:
            return "IsInAbSample";
        case C::SetInterstitialInterval:
            return "SetInterstitialInterval";
        case C::ShowSettingsPanel:
            return "ShowSettingsPanel";
    }
    return "?";
}

SimulatedPublisherSettings SimulatedPublisherSettings::Load() {
    SimulatedPublisherSettings settings;
    auto text = Files::Read(FileName);
    // A missing file is normal and gives the defaults without a warning.
    if (!text) return settings;
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, which
    // has to be checked before it is read.
    Json j = Json::parse(*text, nullptr, false);
    SettingsReader reader(FileName);
    if (j.is_discarded()) {
        reader.Warn("/", "not valid JSON");
        return settings;
    }
    reader.Read(j, settings);
    return settings;
}

// Registers itself with the runtime by pointer, and the destructor takes that back, so the runtime
// must outlive this object.
SimulatedPublisherSdk::SimulatedPublisherSdk(Runtime& runtime, SimulatedPublisherSettings settings)
    : runtime_(runtime), settings_(std::move(settings)) {
    runtime_.AddSystem(this);
    // A network starts loading one ad of each kind when it is initialised.
    RequestLoad(AdKind::RewardedVideo);
    RequestLoad(AdKind::Interstitial);
}

SimulatedPublisherSdk::~SimulatedPublisherSdk() { runtime_.RemoveSystem(this); }

// Null when the installed SDK is of another type. With none installed yet, the lookup creates the
// default simulation and finds that.
SimulatedPublisherSdk* SimulatedPublisherSdk::Find(Runtime& runtime) {
    return dynamic_cast<SimulatedPublisherSdk*>(&PublisherSdk::Of(runtime));
}

// Loading, showing and pacing are all measured on this one clock.
double SimulatedPublisherSdk::Now() const { return runtime_.Clock().unscaledTime; }

// `loading` stays true after the wait is over, until the ad is shown: it means that an ad was
// requested and not yet used. With a load time of 2 s, a request at 10 s is ready from 12 s on.
void SimulatedPublisherSdk::RequestLoad(AdKind kind, bool immediately) {
    Slot& slot = SlotOf(kind);
    slot.loading = true;
    slot.readyAt = Now() + (immediately ? 0.0 : std::max(0.f, SettingsOf(kind).loadSeconds));
}

// No ad of either kind is ready while one is on show. A kind that does not fill is never ready,
// however long it loads.
bool SimulatedPublisherSdk::Ready(AdKind kind) {
    const Slot& slot = SlotOf(kind);
    return !showing_ && SettingsOf(kind).fills && slot.loading && Now() >= slot.readyAt;
}

PublisherRequest& SimulatedPublisherSdk::Record(PublisherRequest::Call call, bool accepted) {
    return requests_.emplace_back(call, accepted);
}

// Looks at loading only, not at pacing, so an interstitial can be ready here and still be refused
// by an unforced show.
bool SimulatedPublisherSdk::AnswerReady(AdKind kind, PublisherRequest::Call call) {
    bool ready = Ready(kind);
    Record(call, ready);
    return ready;
}

bool SimulatedPublisherSdk::IsRewardedVideoReady() {
    return AnswerReady(AdKind::RewardedVideo, PublisherRequest::Call::IsRewardedVideoReady);
}

bool SimulatedPublisherSdk::IsInterstitialReady() {
    return AnswerReady(AdKind::Interstitial, PublisherRequest::Call::IsInterstitialReady);
}

bool SimulatedPublisherSdk::ShowRewardedVideo(Completion completion) {
    return Show(AdKind::RewardedVideo, std::move(completion), {PublisherRequest::Call::ShowRewardedVideo});
}

bool SimulatedPublisherSdk::ShowInterstitial(Completion completion, float delaySeconds, bool force) {
    PublisherRequest request{PublisherRequest::Call::ShowInterstitial};
    request.seconds = delaySeconds;
    request.flag = force;
    return Show(AdKind::Interstitial, std::move(completion), std::move(request));
}

bool SimulatedPublisherSdk::Show(AdKind kind, Completion completion, PublisherRequest request) {
    // Pacing counts from the end of the last interstitial, and rewarded videos neither obey nor
    // affect it. With an interval of 30 s and an end at 100 s, an unforced show is refused until
    // 130 s.
    bool paced =
        kind == AdKind::Interstitial && !request.flag && Now() - lastInterstitialEnd_ < settings_.interstitialInterval;
    bool accepted = Ready(kind) && !paced;
    request.accepted = accepted;
    // Recorded before any completion runs, so a show started inside the completion comes later in
    // the list.
    requests_.push_back(std::move(request));
    if (!accepted) {
        Log::Info("Publisher SDK: no {} to show", ToString(kind));
        if (completion) completion(AdOutcome::Failed);
        return false;
    }
    // Uses up the loaded ad; the next load starts only when this one ends.
    SlotOf(kind).loading = false;
    const auto& ad = SettingsOf(kind);
    Log::Info("Publisher SDK: showing {} {} for {} s", kind == AdKind::Interstitial ? "an" : "a", ToString(kind),
              std::max(0.f, ad.showSeconds));
    // Has to be in place before Finish, which takes the kind and the completion from it.
    showing_ = Showing{kind, Now() + ad.showSeconds, std::move(completion)};
    // An ad of no length ends inside this call, so its completion runs before Show returns.
    if (ad.showSeconds <= 0.f) Finish(ad.outcome);
    return true;
}

// Ends an ad whose time has run out, at the first call at or after endsAt, with the outcome set
// for its kind.
void SimulatedPublisherSdk::SampleInput() {
    if (showing_ && Now() >= showing_->endsAt) Finish(SettingsOf(showing_->kind).outcome);
}

// Reports Closed whatever outcome the settings give. Does nothing when no ad is on show.
void SimulatedPublisherSdk::Close() {
    if (showing_) Finish(AdOutcome::Closed);
}

// Jumps to the ad's end, with the same configured outcome as if its time had run out.
void SimulatedPublisherSdk::Skip() {
    if (showing_) Finish(SettingsOf(showing_->kind).outcome);
}

// Needs an ad on show. Its state moves to a local and showing_ is cleared first, so that the
// completion finds the SDK free for another ad and stays alive itself even if this object is
// destroyed.
void SimulatedPublisherSdk::Finish(AdOutcome outcome) {
    Showing done = std::move(*showing_);
    showing_.reset();
    // Must be set before the completion runs, or an interstitial requested there would be paced by
    // an older end.
    if (done.kind == AdKind::Interstitial) lastInterstitialEnd_ = Now();
    RequestLoad(done.kind);
    Log::Info("Publisher SDK: the {} ended: {}", ToString(done.kind), ToString(outcome));
    // Last: the completion may show the next ad, or replace this SDK.
    if (done.completion) done.completion(outcome);
}

std::optional<SimulatedPublisherSdk::ShownAd> SimulatedPublisherSdk::CurrentAd() const {
    if (!showing_) return std::nullopt;
    // The end time can pass before SampleInput notices, so the remaining time is held at zero.
    return ShownAd{showing_->kind, static_cast<float>(std::max(0.0, showing_->endsAt - Now()))};
}

void SimulatedPublisherSdk::GameStarted(int level) { Record(PublisherRequest::Call::GameStarted).number = level; }

// The fields of a request are shared between calls: `flag` is success here and force for an
// interstitial, `number` is the score here and the level in GameStarted.
void SimulatedPublisherSdk::GameFinished(bool success, int score) {
    PublisherRequest& request = Record(PublisherRequest::Call::GameFinished);
    request.flag = success;
    request.number = score;
}

// A key that the settings do not list counts as not in the sample. The answer is kept as the
// request's `accepted`.
bool SimulatedPublisherSdk::IsInAbSample(std::string_view testKey) {
    auto it = settings_.abSamples.find(testKey);
    bool inSample = it != settings_.abSamples.end() && it->second;
    Record(PublisherRequest::Call::IsInAbSample, inSample).key = std::string(testKey);
    return inSample;
}

// Applies from the next show on, still counted from the last interstitial's end, so a shorter
// interval can free one that was being held back.
void SimulatedPublisherSdk::SetInterstitialInterval(float seconds) {
    Record(PublisherRequest::Call::SetInterstitialInterval).seconds = seconds;
    settings_.interstitialInterval = seconds;
}

void SimulatedPublisherSdk::ShowSettingsPanel() {
    Record(PublisherRequest::Call::ShowSettingsPanel);
    settingsPanelOpen_ = true;
}

// Counts refused calls as well as accepted ones.
size_t SimulatedPublisherSdk::CountOf(PublisherRequest::Call call) const {
    return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(),
                                             [call](const PublisherRequest& r) { return r.call == call; }));
}

}  // namespace engine
