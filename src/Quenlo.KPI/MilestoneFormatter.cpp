#include "src/Quenlo.KPI/MilestoneFormatter.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/services/NumberText.h"

namespace Quenlo::KPI {

bool MilestoneFormatter::HasReachedMilestone(float value) const {
    for (size_t i = Thresholds.size(); i-- > 0;)
        if (value >= Thresholds[i]) return true;
    return false;
}

std::string MilestoneFormatter::Format(float value) const {
    const size_t n = Thresholds.size();
    for (size_t i = 0; i + 1 < n; ++i)
        if (Thresholds[i] <= value && value < Thresholds[i + 1])
            return MilestoneOutputVerification(static_cast<int>(i));
    if (n > 0 && value >= Thresholds[n - 1]) return Formatted(Thresholds[n - 1]) + Suffix + ThresholdCeilBrokeSufix;
    return NoFormatedString;
}

std::string MilestoneFormatter::MilestoneOutputVerification(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= Thresholds.size()) return NoFormatedString;
    if (Separator.empty() || static_cast<size_t>(i) + 1 >= Thresholds.size())
        return Prefix + Formatted(Thresholds[i]) + Suffix;
    return Prefix + Formatted(Thresholds[i]) + Separator + Formatted(Thresholds[i + 1]) + Suffix;
}

void MilestoneFormatter::TestInput() {
    engine::Log::Info("Input: {}\nOutput: {}", engine::NumberText::General(input), Format(input));
}

std::string MilestoneFormatter::Formatted(float threshold) const {
    return engine::NumberText::Format(threshold, DigitStyle, engine::Culture::Invariant());
}

void MilestoneFormatter::Describe(engine::Schema<MilestoneFormatter>& s) {
    s.Field("Thresholds", &MilestoneFormatter::Thresholds)
        .Field("Prefix", &MilestoneFormatter::Prefix)
        .Field("Separator", &MilestoneFormatter::Separator)
        .Field("Suffix", &MilestoneFormatter::Suffix)
        .Field("DigitStyle", &MilestoneFormatter::DigitStyle)
        .Field("ThresholdCeilBrokeSufix", &MilestoneFormatter::ThresholdCeilBrokeSufix)
        .Field("input", &MilestoneFormatter::input)
        .Method("TestInput", &MilestoneFormatter::TestInput);
}

}  // namespace Quenlo::KPI

ENGINE_REGISTER_TYPE(Quenlo::KPI::MilestoneFormatter, "Quenlo.KPI.MilestoneFormatter", engine::DataAsset)
