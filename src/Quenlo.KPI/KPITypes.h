// The analytics layer's shared vocabulary: progression, ad and stage enumerations, and the optional custom
// fields a design or progression event carries.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Schema.h"
#include "engine/services/AnalyticsSdk.h"

namespace Quenlo::KPI {

// The numbering matches the analytics service's own enumerations, which receive the values unchanged.
enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class AdType : int32_t {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6
};
enum class AdAction : int32_t {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};

// Which game events the subscriber listens to: CPI only the splash, RR everything.
enum class DevelopingStage : int32_t { CPI = 0, RR = 1 };

// Text key to boxed value; a null pointer where an event has none.
using CustomFields = engine::AnalyticsFields;

// The member's name, or its number for a value outside the enumeration.
std::string NameOf(ProgressionStatus status);
std::string NameOf(AdType type);
std::string NameOf(AdAction action);

engine::EnumNames<DevelopingStage> DescribeEnum(DevelopingStage);

}  // namespace Quenlo::KPI
