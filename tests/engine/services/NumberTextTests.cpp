/*
 * Pins down how numbers become text and text becomes numbers, mostly as tables of values with the
 * exact text expected. Patterns are tried in the invariant culture and in one with a decimal
 * comma, and the general form is checked separately for float and double. Parsing ignores the
 * display culture, which is how stored text stays readable after the player's culture changes.
 * Display culture and log echo are global, so the fixture restores both, and captured warnings
 * show whether a fallback was taken.
 */
#include "engine/services/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

#include "engine/core/Log.h"

using engine::Culture;
using engine::LogCapture;
using engine::LogLevel;
using engine::NumberText;

namespace {

// The arguments are the name, the decimal separator and the group separator, so this culture swaps
// the two signs of the invariant one.
const Culture CommaDecimal{"comma-decimal", ",", "."};

class NumberTextTest : public ::testing::Test {
protected:
    // Several tests provoke warnings on purpose. Echo is turned off for them, and its earlier
    // value is kept so that TearDown can put it back.
    void SetUp() override {
        echo = engine::Log::Echo();
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        // A test that sets the display culture would otherwise change the two-argument Format
        // results of the tests after it.
        Culture::SetDisplay(Culture::Invariant());
        engine::Log::SetEcho(echo);
    }
    bool echo = true;
    LogCapture log;
};

using Value = std::variant<int32_t, int64_t, float, double>;

// The visit passes the number on in its own type, so a float is formatted as a float and not first
// widened to double, where 59.94f would show extra digits.
std::string FormatValue(const Value& v, std::string_view pattern, const Culture& culture) {
    return std::visit([&](auto x) { return NumberText::Format(x, pattern, culture); }, v);
}

// The type of the literal in a row picks the variant's alternative: 9999 is an int32_t, 9999.6f a
// float and 12.5 a double.
struct FormatCase {
    Value value;
    const char* pattern;
    const char* invariant;
    const char* commaDecimal;
};

TEST_F(NumberTextTest, PatternsInTheInvariantAndACommaDecimalCulture) {
    // Some rows need working out. A comma after the last digit place divides by 1000, so 1234567
    // with "#,0," is 1234.567 and shows 1,235. The letters k and M are only copied and scale
    // nothing. 1.005 is stored slightly low, but at 15 digits it is an exact half and gives 1.01.
    // A value that rounds to zero loses its sign and takes the zero section: -0.01 with
    // "0.0;(0.0);zero" gives zero. D2 counts digits without the sign, so -7 is -07.
    const FormatCase cases[] = {
        // Grouping and plain integers.
        {9999, "#,0", "9,999", "9.999"},
        {0, "#,0", "0", "0"},
        {-1, "#,0", "-1", "-1"},
        {-50000, "#,0", "-50,000", "-50.000"},
        {std::numeric_limits<int32_t>::max(), "#,0", "2,147,483,647", "2.147.483.647"},
        {int64_t{-9'000'000'000'000'000'000}, "#,0", "-9,000,000,000,000,000,000", "-9.000.000.000.000.000.000"},
        {9999.6f, "#,0", "10,000", "10.000"},
        {12345678.9, "#,0.0", "12,345,678.9", "12.345.678,9"},
        // Optional and required decimals, with copied letters.
        {12.5, "0.##k", "12.5k", "12,5k"},
        {10.0, "0.##k", "10k", "10k"},
        {99.999, "0.##k", "100k", "100k"},
        {999.999, "0.0k", "1000.0k", "1000,0k"},
        {1.234567, "0.##M", "1.23M", "1,23M"},
        {2147.483647, "0.0M", "2147.5M", "2147,5M"},
        {0.001, "0.##", "0", "0"},
        {0.5, "#.##", ".5", ",5"},
        {12.5, ".0", "12.5", "12,5"},
        {-1234.5f, ".0", "-1234.5", "-1234,5"},
        {0.5, ".0", ".5", ",5"},
        {0, "#", "", ""},
        {5.0, "0.000", "5.000", "5,000"},
        {10.0f, "0.000", "10.000", "10,000"},
        // Halves go away from zero at the last shown digit, after the double's 15 significant digits.
        {0.5, "0", "1", "1"},
        {2.5, "0", "3", "3"},
        {-2.5, "0", "-3", "-3"},
        {1.005, "0.00", "1.01", "1,01"},
        {-0.04, "0.0", "0.0", "0,0"},
        // Minimum integer digits.
        {59.94f, "00.0", "59.9", "59,9"},
        {5.25f, "00.0", "05.3", "05,3"},
        {123.456, "00.0", "123.5", "123,5"},
        {15, "0000", "0015", "0015"},
        // Scaling, percent, sections and literals.
        {1234567, "#,0,", "1,235", "1.235"},
        {1234567, "0,,", "1", "1"},
        {0.256, "0%", "26%", "26%"},
        {0.256, "0.0%", "25.6%", "25,6%"},
        {-12.5, "0.0;(0.0)", "(12.5)", "(12,5)"},
        {0, "0.0;(0.0);zero", "zero", "zero"},
        {-0.01, "0.0;(0.0);zero", "zero", "zero"},
        {5, "'#'0", "#5", "#5"},
        {5, "\\#0", "#5", "#5"},
        {12345, "0 'units'", "12345 units", "12345 units"},
        {5551234, "###-####", "555-1234", "555-1234"},
        // Standard patterns.
        {7, "D2", "07", "07"},
        {130, "D2", "130", "130"},
        {-7, "D2", "-07", "-07"},
        {1234567, "N0", "1,234,567", "1.234.567"},
        {1234.5, "N1", "1,234.5", "1.234,5"},
        {1.5, "F1", "1.5", "1,5"},
        {0.05, "F1", "0.1", "0,1"},
        {5, "F1", "5.0", "5,0"},
        {2.0f / 3.0f, "F", "0.67", "0,67"},
        {1.5f, "G", "1.5", "1,5"},
        {123456, "G", "123456", "123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("pattern ") + c.pattern);
        EXPECT_EQ(FormatValue(c.value, c.pattern, Culture::Invariant()), c.invariant);
        EXPECT_EQ(FormatValue(c.value, c.pattern, CommaDecimal), c.commaDecimal);
    }
    // A pattern that does not fit also returns text, so the absence of warnings shows that these
    // results came from the patterns themselves.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(NumberTextTest, TheGeneralForm) {
    struct Case {
        Value value;
        const char* invariant;
        const char* commaDecimal;
    };
    // A float keeps 7 significant digits and a double 15, which is why 0.1 + 0.2 reads 0.3. Above
    // that many integer digits the exponent form takes over: 1234567.f stays plain while
    // 12345678.f becomes 1.234568E+07, and 1e15 has 16 digits. Small values switch between 0.0001
    // and 0.00001. Negative zero is written without its sign.
    const Case cases[] = {
        {32165.f, "32165", "32165"},
        {1.5f, "1.5", "1,5"},
        {0.1f, "0.1", "0,1"},
        {1.f / 3.f, "0.3333333", "0,3333333"},
        {1234567.f, "1234567", "1234567"},
        {12345678.f, "1.234568E+07", "1,234568E+07"},
        {1e7f, "1E+07", "1E+07"},
        {0.0001f, "0.0001", "0,0001"},
        {0.00001f, "1E-05", "1E-05"},
        {-2.5f, "-2.5", "-2,5"},
        {0.f, "0", "0"},
        {-0.f, "0", "0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN", "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity", "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity", "-Infinity"},
        {0.1 + 0.2, "0.3", "0,3"},
        {63850000000.1234, "63850000000.1234", "63850000000,1234"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E+15", "1E+15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invariant);
        std::visit(
            [&](auto x) {
                // General is asked for floating-point values only. The variant also holds
                // integers, so this branch must be compiled out for them, and an integer row in
                // the table would be skipped without any check.
                if constexpr (std::is_floating_point_v<decltype(x)>) {
                    EXPECT_EQ(NumberText::General(x, Culture::Invariant()), c.invariant);
                    EXPECT_EQ(NumberText::General(x, CommaDecimal), c.commaDecimal);
                }
            },
            c.value);
    }
}

TEST_F(NumberTextTest, PlayerTextFollowsTheDisplayCultureWhileStoredTextStaysInvariant) {
    EXPECT_EQ(NumberText::Format(12.5, "0.##k"), "12.5k");
    EXPECT_EQ(NumberText::General(1.5f, Culture::Display()), "1.5");
    Culture::SetDisplay(CommaDecimal);
    EXPECT_EQ(Culture::Display().decimalSeparator, ",");
    // Without a culture argument Format follows the display culture, whereas General without one
    // stays invariant. Code that stores text with the short form of Format would write 12,5.
    EXPECT_EQ(NumberText::Format(12.5, "0.##k"), "12,5k");
    EXPECT_EQ(NumberText::Format(9999, "#,0"), "9.999");
    EXPECT_EQ(NumberText::General(1.5f, Culture::Display()), "1,5");
    EXPECT_EQ(NumberText::Format(1.5, "0.0", Culture::Invariant()), "1.5");
    // The general form is what storage and keys write.
    EXPECT_EQ(NumberText::General(1.5f), "1.5");
    EXPECT_EQ(NumberText::General(-2.25), "-2.25");
}

TEST_F(NumberTextTest, PatternsThatDoNotFitTheValueWarnAndFallBackToTheGeneralForm) {
    EXPECT_EQ(NumberText::Format(2.5f, "D2", Culture::Invariant()), "2.5");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"D2\""));
    // Clearing leaves only the next call's warning to be found.
    log.Clear();
    // An integer is refused as well when the format letter is not supported, and the value is
    // still shown, as 255.
    EXPECT_EQ(NumberText::Format(255, "X2", Culture::Invariant()), "255");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"X2\""));
}

TEST_F(NumberTextTest, ParsingIsInvariantAndNeverThrows) {
    struct IntCase {
        const char* text;
        std::optional<int32_t> expected;
    };
    // Spaces around the number and a single leading sign are accepted. Everything else has to be
    // digits within range: 2147483648 is one above the int32_t maximum and gives no value, with no
    // wrapping or clamping.
    const IntCase ints[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+3", 3},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"1,000", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : ints) EXPECT_EQ(NumberText::TryParseInt(c.text), c.expected) << '"' << c.text << '"';

    struct FloatCase {
        const char* text;
        std::optional<float> expected;
    };
    // The decimal comma is refused instead of being read as grouping, so "1,5" cannot turn into
    // 15. A number too large for a float, such as 1e400, gives no value and not infinity.
    const FloatCase floats[] = {
        {"1.5", 1.5f},          {"-0.25", -0.25f},       {"+2", 2.f},           {" 1e3 ", 1000.f},
        {".5", 0.5f},           {"1,5", std::nullopt},   {"abc", std::nullopt}, {"", std::nullopt},
        {"1.5.", std::nullopt}, {"1e400", std::nullopt},
    };
    for (const auto& c : floats) EXPECT_EQ(NumberText::TryParseFloat(c.text), c.expected) << '"' << c.text << '"';

    // Both values need the wider types: the first is far outside int32_t, and the second has 15
    // significant digits, more than a float can hold.
    EXPECT_EQ(NumberText::TryParseInt64("-637000000000000000"), int64_t{-637000000000000000});
    EXPECT_EQ(NumberText::TryParseDouble("63850000000.1234"), 63850000000.1234);

    // The text a culture shows is not what is stored: stored text is always read as invariant.
    Culture::SetDisplay(CommaDecimal);
    EXPECT_EQ(NumberText::TryParseFloat("2.5"), 2.5f);
    // The TryParse functions report failure through the empty result alone; the warning belongs to
    // the ParseOr functions.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(NumberTextTest, ParseOrGivesTheDefaultWithAWarning) {
    EXPECT_EQ(NumberText::ParseIntOr("8", 7), 8);
    EXPECT_EQ(NumberText::ParseFloatOr("0.5", 1.f), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    EXPECT_EQ(NumberText::ParseIntOr("eight", 7), 7);
    // The warning quotes the refused text, which lets a bad stored value be found.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"eight\""));
    EXPECT_EQ(NumberText::ParseFloatOr("half", 1.f), 1.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"half\""));
}

// Seven digits do not always restore the same bits of a float, so equality of the numbers is not
// promised. What holds is that the text is stable: writing the value read back gives the same text
// again.
TEST_F(NumberTextTest, StoredFloatTextReadsBackToSevenSignificantDigits) {
    for (float v : {0.1f, 1.f / 3.f, 123456.7f, -98.76543f, 3.4e-20f, 1.2345678e+20f}) {
        auto text = NumberText::General(v, Culture::Invariant());
        auto back = NumberText::TryParseFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(NumberText::General(*back, Culture::Invariant()), text);
        // Rounding to 7 significant digits moves a value by at most 5e-7 of its size, so a
        // relative tolerance of 1e-6 leaves room for the float's own rounding.
        EXPECT_NEAR(*back, v, std::fabs(v) * 1e-6f);
    }
}

}  // namespace
