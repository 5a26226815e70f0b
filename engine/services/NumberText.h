// Number text: formatting with custom and standard patterns in a culture, and parsing that never throws.
// Text shown to the player (Format) uses the display culture; stored text and keys (General, TryParse) use
// the invariant one unless told otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Culture {
    std::string name;
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    static const Culture& Invariant();
    // The culture for text shown to the player; invariant until set.
    static const Culture& Display();
    static void SetDisplay(Culture culture);
};

class NumberText {
public:
    // Patterns:
    // - custom: "0" (a digit, zero when absent), "#" (a digit when significant), "." (decimal point), "," (group
    //   separator between integer digits; right before the point or at the end, divides by 1000), "%" (times
    //   100, shows "%"), "\" (next character as is), '...' and "..." (literal text), ";" (sections for positive,
    //   negative and zero values); any other character is copied.
    // - standard: "D" digits (integers only), "F" fixed, "N" grouped, "G" general, each with an optional
    //   precision ("D2", "F1", "N0").
    // The value is rounded half away from zero at the last shown digit; a float is first taken to 7 significant
    // digits and a double to 15, as their general text is.
    static std::string Format(int32_t value, std::string_view pattern, const Culture& culture = Culture::Display());
    static std::string Format(int64_t value, std::string_view pattern, const Culture& culture = Culture::Display());
    static std::string Format(float value, std::string_view pattern, const Culture& culture = Culture::Display());
    static std::string Format(double value, std::string_view pattern, const Culture& culture = Culture::Display());

    // The general form: up to 7 significant digits for a float and 15 for a double, trailing zeros dropped,
    // scientific ("1E+07", "1E-05") when the exponent is at least the precision or below -4. Invariant by
    // default, since it is what storage and keys write and TryParse reads back; pass Culture::Display() for
    // text shown to the player.
    static std::string General(float value, const Culture& culture = Culture::Invariant());
    static std::string General(double value, const Culture& culture = Culture::Invariant());

    // Invariant text with optional surrounding blanks and a leading sign; the whole text must be the number.
    static std::optional<int32_t> TryParseInt(std::string_view text);
    static std::optional<int64_t> TryParseInt64(std::string_view text);
    static std::optional<float> TryParseFloat(std::string_view text);
    static std::optional<double> TryParseDouble(std::string_view text);

    // The parsed value, or the default with a warning line when the text is not a number.
    static int32_t ParseIntOr(std::string_view text, int32_t defaultValue);
    static float ParseFloatOr(std::string_view text, float defaultValue);
};

}  // namespace engine
