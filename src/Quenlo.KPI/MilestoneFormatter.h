// Turns a number into the label of the bucket it falls in ("5.000to10.000", "10.000more"), so that
// analytics report a value once per bucket.
#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Schema.h"

namespace Quenlo::KPI {

class MilestoneFormatter : public engine::DataAsset {
public:
    static constexpr const char* NoFormatedString = "NoFormatedString";

    std::vector<float> Thresholds;  // ascending
    std::string Prefix;
    std::string Separator = "to";
    std::string Suffix;
    std::string DigitStyle = "0.000";
    std::string ThresholdCeilBrokeSufix = "more";
    float input = 0.f;

    // Whether the value is at least one of the thresholds; false for an empty table.
    bool HasReachedMilestone(float value) const;
    // The bucket's label; "NoFormatedString" below the first threshold or without thresholds.
    std::string Format(float value) const;
    std::string MilestoneOutputVerification(int i) const;
    // Logs the label of `input`, for the designer.
    void TestInput();

    static void Describe(engine::Schema<MilestoneFormatter>& s);

private:
    // Labels end up in stored flag keys and in the analytics data, so they never follow the device's
    // number format.
    std::string Formatted(float threshold) const;
};

}  // namespace Quenlo::KPI
