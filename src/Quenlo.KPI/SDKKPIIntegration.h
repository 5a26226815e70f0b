// The analytics back ends the manager fans every call out to: the abstract base and the three that ship
// (console only, the publisher's SDK, the analytics service).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.KPI/KPITypes.h"

namespace Quenlo::KPI {

class SDKKPIIntegration : public engine::DataAsset {
public:
    virtual void Initialize() = 0;
    virtual void End() = 0;
    virtual void TrackDesignEvent(const std::vector<std::string>& outputStrings, float eventValue,
                                  const CustomFields* fields) = 0;
    virtual void TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                                       const CustomFields* fields) = 0;
    virtual std::string GetProgressionTypeName(ProgressionStatus progressionType) = 0;
    virtual void TrackResourceEvent(int32_t resourceFlowType, const std::string& currencyName, float resourceValue,
                                    const std::string& resourceType, const std::string& itemId) = 0;
    virtual void TrackAdEvent(AdType adType, AdAction adAction, const std::string& adSDKName,
                              const std::string& adPlacement) = 0;
};

// Sends nothing: the manager's log is its output.
class ConsoleOnlyKPI : public SDKKPIIntegration {
public:
    void Initialize() override {}
    void End() override {}
    void TrackDesignEvent(const std::vector<std::string>&, float, const CustomFields*) override {}
    void TrackProgressionEvent(const std::string&, ProgressionStatus, const CustomFields*) override {}
    std::string GetProgressionTypeName(ProgressionStatus progressionType) override;
    void TrackResourceEvent(int32_t, const std::string&, float, const std::string&, const std::string&) override {}
    void TrackAdEvent(AdType, AdAction, const std::string&, const std::string&) override {}
};

// Passes level starts and ends to the publisher's SDK as its game-started and game-finished notifications.
class PVLKPI : public SDKKPIIntegration {
public:
    void Initialize() override {}
    void End() override {}
    void TrackDesignEvent(const std::vector<std::string>&, float, const CustomFields*) override {}
    void TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                               const CustomFields* fields) override;
    std::string GetProgressionTypeName(ProgressionStatus progressionType) override;
    void TrackResourceEvent(int32_t, const std::string&, float, const std::string&, const std::string&) override {}
    void TrackAdEvent(AdType, AdAction, const std::string&, const std::string&) override {}
};

}  // namespace Quenlo::KPI

// Passes every kind of event to the analytics service SDK.
class ServiceKPI : public Quenlo::KPI::SDKKPIIntegration {
public:
    using ProgressionStatus = Quenlo::KPI::ProgressionStatus;
    using CustomFields = Quenlo::KPI::CustomFields;

    void Initialize() override;
    void End() override {}
    // The parts joined with " : " as the event's identifier; the value goes through as given.
    void TrackDesignEvent(const std::vector<std::string>& outputStrings, float eventValue,
                          const CustomFields* fields) override;
    void TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                               const CustomFields* fields) override;
    std::string GetProgressionTypeName(ProgressionStatus progressionType) override;
    void TrackResourceEvent(int32_t resourceFlowType, const std::string& currencyName, float resourceValue,
                            const std::string& resourceType, const std::string& itemId) override;
    void TrackAdEvent(Quenlo::KPI::AdType adType, Quenlo::KPI::AdAction adAction, const std::string& adSDKName,
                      const std::string& adPlacement) override;

private:
    engine::AnalyticsSdk& Sdk() const;
};
