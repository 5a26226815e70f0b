/*
 * Sends analytics calls to the back ends chosen for the running platform. SetUp filters the
 * authored entries, copies the subscriber asset and initializes the back ends; Start then lets the
 * copy subscribe, with a second step one frame later. Afterwards the manager passes it ticks and
 * pauses, while the tracking methods log if asked and forward to the chosen back ends. Disabling
 * unsubscribes the copy before ending the back ends. The one-shot flags are separate from this
 * flow: tracking does not consult them.
 */
#include "src/Quenlo.KPI/KPIManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/services/NumberText.h"
#include "src/Quenlo.SaveSystem/Save.h"

namespace Quenlo::KPI {

namespace {
// Used for log text only. The replace handler matters: the default one throws on invalid UTF-8, so
// a bad string would turn logging into a failure.
std::string FieldsAsJson(const CustomFields& fields) {
    nlohmann::json out = nlohmann::json::object();
    // The key is captured under a new name because a structured binding can't be captured directly
    // before C++20.
    for (auto& [key, value] : fields) std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

void KPISubscriber::InitializeManager(KPIManager* kpiManager) { manager.Reset(kpiManager); }

// Returns false only when the base step does. A configuration error is logged and disables the
// component but still returns true.
bool KPIManager::SetUp() {
    if (!Singleton::SetUp()) return false;
    const engine::Platform platform = engine::Application::CurrentPlatform();
    for (auto& entry : SDKImplementations) {
        // Entries for other platforms are passed over before their implementation is checked, so
        // an empty one there is no error.
        if (std::find(entry.RuntimePlatforms.begin(), entry.RuntimePlatforms.end(), platform) ==
            entry.RuntimePlatforms.end())
            continue;
        if (!entry.SDKImplementation) {
            engine::Log::Error("KPIs: an SDK entry for the current platform has no SDK implementation");
            // Drops back ends already collected from earlier entries, so tracking calls reach none
            // of them.
            TargetSDKImplementations.clear();
            SetEnabled(false);
            return true;
        }
        TargetSDKImplementations.push_back(entry.SDKImplementation);
    }
    if (TargetSDKImplementations.empty()) {
        engine::Log::Error("No SDK detected for the current platform!");
        SetEnabled(false);
        return true;
    }
    if (!KPISubscriberRef) {
        engine::Log::Error("KPIs: KPIManager has no KPISubscriber asset");
        TargetSDKImplementations.clear();
        SetEnabled(false);
        return true;
    }
    // A private copy, so run-time state never touches the authored asset.
    KPISubscriber.Reset(GetRuntime().CopyAsset(*KPISubscriberRef));
    // Comes after all the checks, so no back end is initialized when the configuration is
    // rejected.
    ForEachTarget([](SDKKPIIntegration& sdk) { sdk.Initialize(); });
    return true;
}

void KPIManager::Start() { StartRoutine(SubscribeRoutine()); }

engine::Routine KPIManager::SubscribeRoutine() {
    // The copy is empty when SetUp rejected the configuration.
    if (!KPISubscriber) co_return;
    // Set before subscribing, so the subscriber can already use its manager inside
    // SubscribeToEvents.
    KPISubscriber->manager.Reset(this);
    KPISubscriber->SubscribeToEvents(this);
    co_await engine::NextFrame{};
    // Fetched again because the copy may have gone during the frame's wait.
    if (auto* subscriber = KPISubscriber.Get()) subscriber->LateSubscribeToEvents(this);
}

void KPIManager::Update() {
    if (auto* subscriber = KPISubscriber.Get()) subscriber->Tick();
}

void KPIManager::OnApplicationPause(bool pause) {
    if (auto* subscriber = KPISubscriber.Get()) {
        subscriber->manager.Reset(this);
        subscriber->ApplicationPaused(pause);
    }
}

void KPIManager::OnDisable() {
    auto* subscriber = KPISubscriber.Get();
    // No copy means SetUp did not reach initialization, so there are no back ends to end either.
    if (!subscriber) return;
    // Unsubscribing goes first, so events the subscriber sends while doing so still reach running
    // back ends.
    subscriber->UnsubscribeToEvents(this);
    ForEachTarget([](SDKKPIIntegration& sdk) { sdk.End(); });
}

template <class Call>
void KPIManager::ForEachTarget(Call call) {
    // Keeps entry order and skips references whose back end no longer exists.
    for (auto& target : TargetSDKImplementations)
        if (auto* sdk = target.Get()) call(*sdk);
}

// Wraps the text as a one-element list, so both overloads share one path.
void KPIManager::TrackDesignEvent(const std::string& outputString, float eventValue, const CustomFields* fields) {
    TrackDesignEventInternal({outputString}, eventValue, fields);
}

void KPIManager::TrackDesignEvent(const std::vector<std::string>& outputStrings, float eventValue,
                                  const CustomFields* fields) {
    TrackDesignEventInternal(outputStrings, eventValue, fields);
}

void KPIManager::TrackDesignEventInternal(const std::vector<std::string>& outputStrings, float eventValue,
                                          const CustomFields* fields) {
    if (logKpis) {
        std::string line = "KPIs: ";
        for (size_t i = 0; i < outputStrings.size(); ++i) {
            line += outputStrings[i];
            // Separators go between parts only: "Level" and "3" are logged as "KPIs: Level : 3".
            if (i + 1 < outputStrings.size()) line += " : ";
        }
        // A zero value is left out of the log line but is still sent to the back ends.
        if (eventValue != 0.f) line += " (event value: " + engine::NumberText::General(eventValue) + ")";
        if (fields) line += "\n\nCustom fields [JSON]: " + FieldsAsJson(*fields);
        engine::Log::Info(line);
    }
    ForEachTarget([&](SDKKPIIntegration& sdk) { sdk.TrackDesignEvent(outputStrings, eventValue, fields); });
}

void KPIManager::TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                                       const CustomFields* fields) {
    if (logKpis) engine::Log::Info("KPIs: " + outputString + " " + NameOf(progressionType));
    ForEachTarget([&](SDKKPIIntegration& sdk) { sdk.TrackProgressionEvent(outputString, progressionType, fields); });
}

// The flow type is a plain integer, forwarded without a range check or conversion.
void KPIManager::TrackResourceEvent(int32_t resourceFlowType, const std::string& currencyName, float resourceValue,
                                    const std::string& resourceType, const std::string& itemId) {
    if (logKpis)
        engine::Log::Info("KPIs: Resource Flow:{}, Currency: {}, Value: {}, Type {}, ID: {}", resourceFlowType,
                          currencyName, engine::NumberText::General(resourceValue), resourceType, itemId);
    ForEachTarget([&](SDKKPIIntegration& sdk) {
        sdk.TrackResourceEvent(resourceFlowType, currencyName, resourceValue, resourceType, itemId);
    });
}

void KPIManager::TrackAdEvent(AdType adType, AdAction adAction, const std::string& adSDKName,
                              const std::string& adPlacement) {
    if (logKpis)
        engine::Log::Info("KPIs: Track Ad EventAd Type: " + NameOf(adType) + "\nAd Action: " + NameOf(adAction) +
                          "\nAd SDK Name: " + adSDKName + "\nAd Placament: " + adPlacement + "\n");
    ForEachTarget([&](SDKKPIIntegration& sdk) { sdk.TrackAdEvent(adType, adAction, adSDKName, adPlacement); });
}

// Persistent and non-persistent flags live in separate stores, so a flag must be queried with the
// same isPersistent it was set with. The key "FirstWin" is stored as "UniqueKey-FirstWin" under
// the default prefix; changing the prefix hides flags set before.
bool KPIManager::HasFlag(const std::string& logKey, bool isPersistent) const {
    const std::string key = uniqueLogPrefix + logKey;
    if (isPersistent) return Quenlo::SaveSystem::Save::HasKey(key);
    return nonPersistentFlags.find(key) != nonPersistentFlags.end();
}

// The stored 1 is only a marker, as HasFlag tests for the key's presence. Setting a flag twice
// changes nothing.
void KPIManager::SetFlag(const std::string& logKey, bool isPersistent) {
    const std::string key = uniqueLogPrefix + logKey;
    if (isPersistent)
        Quenlo::SaveSystem::Save::SetInt(key, 1);
    else
        nonPersistentFlags[key] = 1;
}

// Looks at the authored entries, not the chosen ones, so true doesn't mean that a back end serves
// the current platform.
bool KPIManager::HasSDKImplemetation() {
    KPIManager* manager = Instance();
    if (manager)
        for (auto& entry : manager->SDKImplementations)
            if (entry.SDKImplementation) return true;
    engine::Log::Error("KPIManager's SDK Implementation is invalid");
    return false;
}

void KPIManager::SDKEntry::Describe(engine::Schema<SDKEntry>& s) {
    s.Field("SDKImplementation", &SDKEntry::SDKImplementation).Field("RuntimePlatforms", &SDKEntry::RuntimePlatforms);
}

void KPIManager::Describe(engine::Schema<KPIManager>& s) {
    // The run-time copy, the chosen back ends and the flags are left out, as they are built while
    // running.
    s.Field("SDKImplementations", &KPIManager::SDKImplementations)
        .Field("KPISubscriberRef", &KPIManager::KPISubscriberRef)
        .Field("logKpis", &KPIManager::logKpis);
}

}  // namespace Quenlo::KPI

// The base named here is the one from Quenlo::Utils, not the input package's class of the same
// name.
ENGINE_REGISTER_TYPE(Quenlo::KPI::KPIManager, "Quenlo.KPI.KPIManager", Quenlo::Utils::SingletonBase)
ENGINE_REGISTER_TYPE(Quenlo::KPI::KPISubscriber, "Quenlo.KPI.KPISubscriber", engine::DataAsset)
