// Bucket labels on and around each threshold, the label texts, and labels that stay the same whatever the
// device's number format.
#include <gtest/gtest.h>

#include "KPIFixture.h"

namespace kpi_test {
namespace {

TEST_F(KPITest, LabelsOnAndAroundEachThreshold) {
    auto* f = Formatter({0, 5, 10});
    struct Case {
        float value;
        bool reached;
        const char* label;
    } cases[] = {
        {-1.f, false, "NoFormatedString"}, {-0.001f, false, "NoFormatedString"}, {0.f, true, "0.000to5.000"},
        {4.999f, true, "0.000to5.000"},    {5.f, true, "5.000to10.000"},         {7.f, true, "5.000to10.000"},
        {9.999f, true, "5.000to10.000"},   {10.f, true, "10.000more"},           {12.f, true, "10.000more"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(f->HasReachedMilestone(c.value), c.reached) << c.value;
        EXPECT_EQ(f->Format(c.value), c.label) << c.value;
    }
}

TEST_F(KPITest, LabelTextsFollowPrefixSeparatorSuffixAndPattern) {
    auto* f = Formatter({0, 5, 10});
    f->Prefix = "<";
    f->Suffix = ">";
    EXPECT_EQ(f->Format(7), "<5.000to10.000>");
    EXPECT_EQ(f->Format(12), "10.000>more") << "above the last: no prefix, no separator";
    f->Separator.clear();
    EXPECT_EQ(f->Format(7), "<5.000>");
    f->DigitStyle = "0";
    f->Thresholds = {1000, 25000.5f};
    EXPECT_EQ(f->Format(2000), "<1000>");

    auto* empty = Formatter({});
    EXPECT_FALSE(empty->HasReachedMilestone(0));
    EXPECT_EQ(empty->Format(0), "NoFormatedString");

    f->input = 1500;
    f->TestInput();
    EXPECT_TRUE(log.Contains("Input: 1500\nOutput: <1000>"));
}

TEST_F(KPITest, LabelsIgnoreTheDeviceNumberFormat) {
    // With a comma as decimal mark and a point as group mark, the labels (and the once-ever keys built
    // from them) used to read "5,000to10,000" and "1.000,000more".
    engine::Culture::SetDisplay({"de-DE", ",", "."});
    auto* f = Formatter({0, 5, 10, 1000});
    EXPECT_EQ(f->Format(7), "5.000to10.000");
    EXPECT_EQ(f->Format(5000), "1000.000more");
}

}  // namespace
}  // namespace kpi_test
