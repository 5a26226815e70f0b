// The analytics manager: picks the back ends of the running platform, runs its own copy of the subscriber
// asset, fans every analytics call out to the back ends in entry order and keeps the one-shot flags.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/services/Application.h"
#include "src/Quenlo.KPI/KPISubscriber.h"
#include "src/Quenlo.KPI/KPITypes.h"
#include "src/Quenlo.KPI/SDKKPIIntegration.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::KPI {

class KPIManager : public Quenlo::Utils::Singleton<KPIManager> {
public:
    struct SDKEntry {
        engine::Ref<SDKKPIIntegration> SDKImplementation;
        std::vector<engine::Platform> RuntimePlatforms;
        static void Describe(engine::Schema<SDKEntry>& s);
    };

    std::vector<SDKEntry> SDKImplementations;
    engine::Ref<Quenlo::KPI::KPISubscriber> KPISubscriberRef;
    bool logKpis = false;
    engine::Ref<Quenlo::KPI::KPISubscriber> KPISubscriber;  // the run-time copy
    std::string uniqueLogPrefix = "UniqueKey-";
    std::map<std::string, int32_t, std::less<>> nonPersistentFlags;
    std::vector<engine::Ref<SDKKPIIntegration>> TargetSDKImplementations;

    void TrackDesignEvent(const std::string& outputString, float eventValue, const CustomFields* fields = nullptr);
    void TrackDesignEvent(const std::vector<std::string>& outputStrings, float eventValue,
                          const CustomFields* fields = nullptr);
    void TrackDesignEventInternal(const std::vector<std::string>& outputStrings, float eventValue,
                                  const CustomFields* fields);
    void TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                               const CustomFields* fields = nullptr);
    void TrackResourceEvent(int32_t resourceFlowType, const std::string& currencyName, float resourceValue,
                            const std::string& resourceType, const std::string& itemId);
    void TrackAdEvent(AdType adType, AdAction adAction, const std::string& adSDKName, const std::string& adPlacement);

    // One-shot flags: in the save store when persistent, else for as long as this manager lives.
    bool HasFlag(const std::string& logKey, bool isPersistent) const;
    void SetFlag(const std::string& logKey, bool isPersistent);

    // Whether the instance has at least one set back end; logs an error when not.
    static bool HasSDKImplemetation();

    static void Describe(engine::Schema<KPIManager>& s);

protected:
    bool SetUp() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool pause) override;

private:
    engine::Routine SubscribeRoutine();
    template <class Call>
    void ForEachTarget(Call call);
};

}  // namespace Quenlo::KPI
