#include "src/Quenlo.KPI/SDKKPIIntegration.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/services/NumberText.h"
#include "engine/services/PublisherSdk.h"

namespace Quenlo::KPI {

namespace {
std::string NumberOf(ProgressionStatus status) { return std::to_string(static_cast<int32_t>(status)); }
}  // namespace

std::string NameOf(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined:
            return "Undefined";
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return NumberOf(status);
}

std::string NameOf(AdType type) {
    switch (type) {
        case AdType::Undefined:
            return "Undefined";
        case AdType::Video:
            return "Video";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Playable:
            return "Playable";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::OfferWall:
            return "OfferWall";
        case AdType::Banner:
            return "Banner";
    }
    return std::to_string(static_cast<int32_t>(type));
}

std::string NameOf(AdAction action) {
    switch (action) {
        case AdAction::Undefined:
            return "Undefined";
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Request:
            return "Request";
        case AdAction::Loaded:
            return "Loaded";
    }
    return std::to_string(static_cast<int32_t>(action));
}

engine::EnumNames<DevelopingStage> DescribeEnum(DevelopingStage) {
    return {{DevelopingStage::CPI, "CPI"}, {DevelopingStage::RR, "RR"}};
}

std::string ConsoleOnlyKPI::GetProgressionTypeName(ProgressionStatus progressionType) {
    return NumberOf(progressionType);
}

std::string PVLKPI::GetProgressionTypeName(ProgressionStatus progressionType) { return NumberOf(progressionType); }

void PVLKPI::TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                                   const CustomFields*) {
    auto level = engine::NumberText::TryParseInt(outputString);
    if (!level) {
        engine::Log::Error("Error on parse outputString to level in PVL KPI Integration!");
        return;
    }
    auto& sdk = GetRuntime() ? engine::PublisherSdk::Of(*GetRuntime()) : engine::PublisherSdk::Current();
    switch (progressionType) {
        case ProgressionStatus::Fail:
            sdk.GameFinished(false, 0);
            break;
        case ProgressionStatus::Complete:
            sdk.GameFinished(true, 0);
            break;
        case ProgressionStatus::Start:
            sdk.GameStarted(*level);
            break;
        case ProgressionStatus::Undefined:
            break;
    }
}

}  // namespace Quenlo::KPI

engine::AnalyticsSdk& ServiceKPI::Sdk() const {
    return GetRuntime() ? engine::AnalyticsSdk::Of(*GetRuntime()) : engine::AnalyticsSdk::Current();
}

void ServiceKPI::Initialize() { Sdk().Initialize(); }

void ServiceKPI::TrackDesignEvent(const std::vector<std::string>& outputStrings, float eventValue,
                                  const CustomFields* fields) {
    std::string id;
    for (size_t i = 0; i < outputStrings.size(); ++i) {
        if (i > 0) id += " : ";
        id += outputStrings[i];
    }
    Sdk().DesignEvent(id, eventValue, fields ? *fields : CustomFields{}, false);
}

void ServiceKPI::TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                                       const CustomFields* fields) {
    Sdk().ProgressionEvent(static_cast<engine::AnalyticsProgressionStatus>(progressionType), outputString, "", "", 0,
                           fields ? *fields : CustomFields{}, false);
}

std::string ServiceKPI::GetProgressionTypeName(ProgressionStatus progressionType) {
    return Sdk().ProgressionStatusName(static_cast<engine::AnalyticsProgressionStatus>(progressionType));
}

void ServiceKPI::TrackResourceEvent(int32_t resourceFlowType, const std::string& currencyName, float resourceValue,
                                    const std::string& resourceType, const std::string& itemId) {
    Sdk().ResourceEvent(static_cast<engine::AnalyticsFlow>(resourceFlowType), currencyName, resourceValue, resourceType,
                        itemId);
}

void ServiceKPI::TrackAdEvent(Quenlo::KPI::AdType adType, Quenlo::KPI::AdAction adAction, const std::string& adSDKName,
                              const std::string& adPlacement) {
    Sdk().AdEvent(static_cast<engine::AnalyticsAdAction>(adAction), static_cast<engine::AnalyticsAdType>(adType),
                  adSDKName, adPlacement);
}

ENGINE_REGISTER_TYPE(Quenlo::KPI::SDKKPIIntegration, "Quenlo.KPI.SDKKPIIntegration", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::KPI::ConsoleOnlyKPI, "Quenlo.KPI.ConsoleOnlyKPI", Quenlo::KPI::SDKKPIIntegration)
ENGINE_REGISTER_TYPE(Quenlo::KPI::PVLKPI, "Quenlo.KPI.PVLKPI", Quenlo::KPI::SDKKPIIntegration)
ENGINE_REGISTER_TYPE(ServiceKPI, "ServiceKPI", Quenlo::KPI::SDKKPIIntegration)
