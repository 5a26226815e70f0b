/*
 * Turns integers and floating values into text under a pattern and a culture, and reads numbers
 * back from text. A value to be formatted first becomes a Number, decimal digits with a scale, and
 * rounding and layout then work on those digits. FormatNumber sends a letter with an optional
 * precision to the standard layouts and other patterns to FormatCustom, which scans a section once
 * to measure it and again to write it. NaN and infinities are answered earlier, since a Number
 * cannot hold them. The display culture is the only shared state that changes.
 */
#include "engine/services/NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace engine {

namespace {

// A decimal number as significant digits and the position of the point: 0.digits × 10^scale.
struct Number {
    // 12.5 is "125" with scale 2, 0.05 is "5" with scale -1, and 1200 is "12" with scale 4.
    std::string digits;  // no leading or trailing zeros; empty for zero
    int scale = 0;
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
};

// Restores the normal form after the digits change. The scale counts from the front, so dropping
// trailing zeros keeps the value: "1200" with scale 4 becomes "12" with scale 4. When nothing is
// left the sign goes too, so a negative value rounded away prints no minus.
void TrimTrailingZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) {
        n.scale = 0;
        n.negative = false;
    }
}

Number FromInteger(int64_t value) {
    Number n;
    n.negative = value < 0;
    // Negating as unsigned keeps INT64_MIN defined: its magnitude, 9223372036854775808, does not
    // fit in int64_t.
    uint64_t magnitude = n.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (magnitude == 0) return {};
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    n.digits.assign(buffer, end);
    n.scale = static_cast<int>(n.digits.size());
    TrimTrailingZeros(n);
    return n;
}

// The value correctly rounded to `precision` significant digits. Finite values only.
Number FromFloating(double value, int precision) {
    // Catches -0.0 as well, which loses its sign here.
    if (value == 0) return {};
    Number n;
    n.negative = value < 0;
    // to_chars, not printf: the process locale must not change the decimal point read below.
    char buffer[64];
    // Scientific form puts one digit before the point, hence precision - 1 after it. One byte is
    // held back for the terminator that the scan and atoi below rely on.
    auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific,
                             precision - 1)
                   .ptr;
    *end = '\0';
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') n.digits.push_back(*p);
    // The exponent belongs to d.ddd but scale to 0.dddd, so scale is one higher: 0.05 at 7 digits
    // reads 5.000000e-02 and gets scale -1.
    n.scale = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    TrimTrailingZeros(n);
    return n;
}

// Keeps `keep` digits, rounding the first dropped digit half away from zero.
void RoundTo(Number& n, int keep) {
    if (keep >= static_cast<int>(n.digits.size())) return;
    // The value is below a tenth of the last place kept, so it becomes zero: 0.05 at no decimals
    // arrives with keep -1.
    if (keep < 0) {
        n.digits.clear();
    } else {
        // With keep 0 this is the leading digit itself: 0.5 at no decimals has digits "5" and
        // scale 0, and rounds to 1.
        bool up = n.digits[static_cast<size_t>(keep)] >= '5';
        n.digits.resize(static_cast<size_t>(keep));
        if (up) {
            // Nines at the end would turn into zeros, so they are dropped and the digit before
            // them goes up. If all are nines the number gains a place: 9.99 at one decimal keeps
            // "99", which becomes "1" with scale 2, that is 10.
            size_t i = n.digits.size();
            while (i > 0 && n.digits[i - 1] == '9') --i;
            n.digits.resize(i);
            if (i == 0) {
                n.digits.assign(1, '1');
                ++n.scale;
            } else {
                ++n.digits[i - 1];
            }
        }
    }
    TrimTrailingZeros(n);
}

// Puts back the zeros that the scale implies: "12" with scale 4 gives "1200". Below one the result
// is empty, not "0", so that each caller decides whether a zero is shown.
std::string IntegerDigits(const Number& n) {
    if (n.scale <= 0) return {};
    std::string text = n.digits.substr(0, static_cast<size_t>(n.scale));
    text.append(static_cast<size_t>(n.scale) - text.size(), '0');
    return text;
}

// A negative scale stands for zeros right after the point: "5" with scale -1 gives "05". Empty for
// a whole number.
std::string FractionDigits(const Number& n) {
    if (n.scale < 0) return std::string(static_cast<size_t>(-n.scale), '0') + n.digits;
    return static_cast<size_t>(n.scale) < n.digits.size() ? n.digits.substr(static_cast<size_t>(n.scale)) : "";
}

void AppendGrouped(std::string& out, const std::string& digits, const Culture& culture) {
    for (size_t i = 0; i < digits.size(); ++i) {
        out.push_back(digits[i]);
        // "1234567" has 6 digits left after the 1 and 3 after the 4, so separators follow those
        // two.
        size_t left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0) out += culture.groupSeparator;
    }
}

std::string SpecialText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// General layout of a number already rounded to `precision` significant digits.
std::string GeneralText(const Number& n, int precision, const Culture& culture) {
    if (n.IsZero()) return "0";
    std::string out = n.negative ? "-" : "";
    // At precision 7, 1234567 has scale 7 and stays plain, while 10000000 has scale 8 and becomes
    // 1E+07. At the small end 0.0001 has scale -3 and stays plain, and 0.00001 becomes 1E-05.
    if (n.scale > precision || n.scale < -3) {
        int exponent = n.scale - 1;
        out.push_back(n.digits[0]);
        if (n.digits.size() > 1) out += culture.decimalSeparator + n.digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        int magnitude = std::abs(exponent);
        if (magnitude < 10) out.push_back('0');
        out += std::to_string(magnitude);
        return out;
    }
    std::string integer = IntegerDigits(n);
    out += integer.empty() ? "0" : integer;
    std::string fraction = FractionDigits(n);
    if (!fraction.empty()) out += culture.decimalSeparator + fraction;
    return out;
}

// ---- custom patterns ----

// Splits at ';' outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view pattern) {
    // The views point into `pattern`. There is at least one, even for an empty pattern, so index 0
    // is valid for PickSection to fall back on.
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Inside quotes only the matching quote counts; a backslash there is plain text.
        // WalkPattern must read quotes the same way.
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

// Section 1 is for negative values, 2 for zero; a missing or empty one falls back to the first.
size_t PickSection(const std::vector<std::string_view>& sections, size_t wanted) {
    return wanted < sections.size() && !sections[wanted].empty() ? wanted : 0;
}

// Measures of one section, counted in digit placeholders, not characters. For "#,##0.0#"
// digitCount is 6, decimalPos 4, firstZero 3 and lastZero 5 (one past the last '0'), so at least
// one integer digit and one or two fraction digits are written.
struct Layout {
    int digitCount = 0;
    int decimalPos = -1;
    int firstZero = INT_MAX;
    int lastZero = -1;
    // Power of ten applied to the value before rounding.
    int scaleAdjust = 0;
    bool grouping = false;

    int IntegerPlaces() const { return decimalPos; }
    int FractionPlaces() const { return digitCount - decimalPos; }
    int MinInteger() const { return firstZero < decimalPos ? decimalPos - firstZero : 0; }
    int MinFraction() const { return lastZero > decimalPos ? lastZero - decimalPos : 0; }
};

// Hands `visit` the characters left after escapes and quotes are resolved, with true for literal
// ones. ReadLayout and FormatCustom both use it and so count the same placeholders. An unclosed
// quote runs to the end of the section; a lone final backslash is dropped.
template <class F>
void WalkPattern(std::string_view section, F&& visit) {
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\\') {
            if (i + 1 < section.size()) visit(section[++i], true);
        } else if (c == '\'' || c == '"') {
            size_t end = section.find(c, i + 1);
            if (end == std::string_view::npos) end = section.size();
            for (size_t j = i + 1; j < end; ++j) visit(section[j], true);
            i = end;
        } else {
            visit(c, false);
        }
    }
}

Layout ReadLayout(std::string_view section) {
    Layout l;
    // Where the latest run of commas stood, as a placeholder count, and how long it was. Whether
    // it divides or groups is known only once the point is found.
    int thousandPos = -1;
    int thousandCount = 0;
    WalkPattern(section, [&](char c, bool literal) {
        if (literal) return;
        switch (c) {
            case '#':
                ++l.digitCount;
                break;
            case '0':
                if (l.firstZero == INT_MAX) l.firstZero = l.digitCount;
                ++l.digitCount;
                l.lastZero = l.digitCount;
                break;
            case '.':
                if (l.decimalPos < 0) l.decimalPos = l.digitCount;
                break;
            case ',':
                if (l.digitCount > 0 && l.decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == l.digitCount) {
                            ++thousandCount;
                            break;
                        }
                        // A second run proves that the first was not next to the point, so the
                        // first meant grouping: "#,##0," does both and shows 1234567 as 1,235.
                        l.grouping = true;
                    }
                    thousandPos = l.digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                l.scaleAdjust += 2;
                break;
            default:
                break;
        }
    });
    // Without a point every placeholder is an integer place, which lets a comma at the end divide.
    if (l.decimalPos < 0) l.decimalPos = l.digitCount;
    if (thousandPos >= 0) {
        // Commas right before the point divide by a thousand each; elsewhere they ask for grouping.
        if (thousandPos == l.decimalPos)
            l.scaleAdjust -= thousandCount * 3;
        else
            l.grouping = true;
    }
    return l;
}

// Rounds to the places the chosen section has, then pours the digits into it: 1234.5 under
// "#,##0.00" gives integer "1234" and fraction "5", padded to "50", and comes out as 1,234.50.
std::string FormatCustom(Number n, std::string_view pattern, const Culture& culture) {
    auto sections = Sections(pattern);
    size_t section = PickSection(sections, n.IsZero() ? 2 : n.negative ? 1 : 0);
    Layout layout = ReadLayout(sections[section]);
    if (!n.IsZero()) {
        // Moves the point before rounding, so that the places are those of the shown number: 0.256
        // under "0%" goes to scale 2 and rounds to 26.
        n.scale += layout.scaleAdjust;
        RoundTo(n, n.scale + layout.FractionPlaces());
        // Rounding can leave zero, and then the zero section takes over: -0.4 under "0;(0);none"
        // starts in "(0)" and ends as "none".
        if (n.IsZero()) {
            size_t zero = PickSection(sections, 2);
            if (zero != section) layout = ReadLayout(sections[section = zero]);
        }
    }

    std::string integer = IntegerDigits(n);
    if (static_cast<int>(integer.size()) < layout.MinInteger())
        integer.insert(0, static_cast<size_t>(layout.MinInteger()) - integer.size(), '0');
    std::string fraction = FractionDigits(n);
    if (static_cast<int>(fraction.size()) < layout.MinFraction())
        fraction.append(static_cast<size_t>(layout.MinFraction()) - fraction.size(), '0');

    std::string out;
    // A section for negative values supplies its own sign, such as brackets; the minus is added
    // only where the first section serves them.
    if (n.negative && section == 0) out.push_back('-');
    const int width = static_cast<int>(integer.size());
    // `fromRight` is 0 for the units digit, so separators follow the digits at 3, 6 and so on.
    auto emitDigit = [&](int fromRight) {
        out.push_back(integer[static_cast<size_t>(width - 1 - fromRight)]);
        if (layout.grouping && fromRight > 0 && fromRight % 3 == 0) out += culture.groupSeparator;
    };
    int placeholder = 0;  // digit placeholders seen so far
    bool pastPoint = false;
    WalkPattern(sections[section], [&](char c, bool literal) {
        if (literal) {
            out.push_back(c);
            return;
        }
        switch (c) {
            case '#':
            case '0':
                if (placeholder < layout.IntegerPlaces()) {
                    // For 1234 under "00" the first placeholder stands for the tens and writes
                    // 123, the second writes 4. Where the number is shorter than the pattern
                    // nothing is written, since required zeros are already padded in.
                    int fromRight = layout.IntegerPlaces() - 1 - placeholder;
                    // The leftmost placeholder also takes every digit the pattern has no room for.
                    int top = placeholder == 0 ? width - 1 : fromRight;
                    for (int p = top; p >= fromRight; --p)
                        if (p < width) emitDigit(p);
                } else {
                    // RoundTo left at most FractionPlaces digits, so none is lost here; a '#' past
                    // the end writes nothing.
                    size_t index = static_cast<size_t>(placeholder - layout.IntegerPlaces());
                    if (index < fraction.size()) out.push_back(fraction[index]);
                }
                ++placeholder;
                break;
            case '.':
                // With no integer placeholder the whole-number digits go before the point.
                if (!pastPoint && layout.IntegerPlaces() == 0)
                    for (int p = width - 1; p >= 0; --p) emitDigit(p);
                // 5 under "0.##" is "5", with no point left hanging.
                if (!pastPoint && !fraction.empty()) out += culture.decimalSeparator;
                pastPoint = true;
                break;
            // Already accounted for in the layout; emitDigit writes the separators.
            case ',':
                break;
            case '%':
                out.push_back('%');
                break;
            default:
                out.push_back(c);
                break;
        }
    });
    return out;
}

// ---- standard patterns ----

struct Standard {
    char kind = 0;       // upper case
    int precision = -1;  // -1 when not given
};

// Accepts a letter of either case, alone or with a precision that takes up the whole rest. Other
// text, such as "#0" or "abc", gives nullopt and is read as a custom pattern.
std::optional<Standard> ReadStandard(std::string_view pattern) {
    if (pattern.empty() || pattern.size() > 3 || !std::isalpha(static_cast<unsigned char>(pattern[0])))
        return std::nullopt;
    Standard s{static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[0]))), -1};
    if (pattern.size() > 1) {
        int precision = 0;
        auto [end, ec] = std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), precision);
        if (ec != std::errc() || end != pattern.data() + pattern.size()) return std::nullopt;
        s.precision = precision;
    }
    return s;
}

// Rounds before looking at the sign or the integer part, as both can change: -0.001 at 2 decimals
// is "0.00", and 9.995 is "10.00".
std::string FixedText(Number n, int decimals, bool grouped, const Culture& culture) {
    RoundTo(n, n.scale + decimals);
    std::string out = n.negative ? "-" : "";
    std::string integer = IntegerDigits(n);
    if (integer.empty()) integer.assign(1, '0');
    if (grouped)
        AppendGrouped(out, integer, culture);
    else
        out += integer;
    if (decimals > 0) {
        std::string fraction = FractionDigits(n);
        // Rounding left no more than `decimals` digits, so the subtraction cannot wrap.
        fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
        out += culture.decimalSeparator + fraction;
    }
    return out;
}

void WarnPattern(std::string_view pattern, std::string_view why) {
    Log::Warning("NumberText: the pattern \"{}\" {}; the general form is used.", pattern, why);
}

// `exact` holds every digit of an integer; floating values come with their own precision.
std::string FormatNumber(const Number& exact, bool isInteger, double value, int defaultPrecision,
                         std::string_view pattern, const Culture& culture) {
    auto standard = ReadStandard(pattern);
    if (!standard) return FormatCustom(exact, pattern, culture);
    const int precision = standard->precision;
    switch (standard->kind) {
        case 'D':
            if (!isInteger) break;
            {
                // The precision is the least number of digits, the sign not counted: -42 under
                // "D5" is -00042.
                std::string digits = IntegerDigits(exact);
                if (digits.empty()) digits.assign(1, '0');
                if (static_cast<int>(digits.size()) < precision)
                    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
                return (exact.negative ? "-" : "") + digits;
            }
        case 'F':
            return FixedText(exact, precision < 0 ? 2 : precision, false, culture);
        case 'N':
            return FixedText(exact, precision < 0 ? 2 : precision, true, culture);
        case 'G': {
            // INT_MAX keeps the integer in plain digits, however long it is.
            if (isInteger && precision <= 0) return GeneralText(exact, INT_MAX, culture);
            int digits = precision > 0 ? precision : defaultPrecision;
            // Starts again from the original value because `exact` is already rounded: 0.1f under
            // "G9" is 0.100000001, while `exact` holds just 0.1.
            Number n = isInteger ? exact : FromFloating(value, digits);
            // 1234 under "G2" is cut to "12" with scale 4, which is above 2, and so shows as
            // 1.2E+03.
            if (isInteger) RoundTo(n, digits);
            return GeneralText(n, digits, culture);
        }
        default:
            WarnPattern(pattern, "is not a supported standard format");
            return GeneralText(exact, defaultPrecision, culture);
    }
    // Reached only by 'D' with a floating value.
    WarnPattern(pattern, "applies to integers only");
    return GeneralText(exact, defaultPrecision, culture);
}

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// `extra` carries the format that from_chars takes for floating types. A value out of range for T
// fails just as bad text does, and so does anything left over after the number.
template <class T, class... Extra>
std::optional<T> ParseWhole(std::string_view text, Extra... extra) {
    text = Trim(text);
    // from_chars takes no plus sign; "+-1" must still fail.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, extra...);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Built on first use, so it is ready even during static initialisation. SetDisplay assigns into
// this same object, so references from Display() stay valid and show the new culture.
Culture& DisplaySlot() {
    static Culture display = Culture::Invariant();
    return display;
}

}  // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant{"invariant", ".", ","};
    return invariant;
}

const Culture& Culture::Display() { return DisplaySlot(); }

void Culture::SetDisplay(Culture culture) { DisplaySlot() = std::move(culture); }

std::string NumberText::Format(int32_t value, std::string_view pattern, const Culture& culture) {
    return Format(static_cast<int64_t>(value), pattern, culture);
}

// The double is read only for floating values, so what it loses past 2^53 never reaches the text.
// The largest int64_t has 19 digits, so that default keeps the fallback form out of scientific
// notation.
std::string NumberText::Format(int64_t value, std::string_view pattern, const Culture& culture) {
    return FormatNumber(FromInteger(value), true, static_cast<double>(value), 19, pattern, culture);
}

std::string NumberText::Format(float value, std::string_view pattern, const Culture& culture) {
    if (!std::isfinite(value)) return SpecialText(value);
    return FormatNumber(FromFloating(value, 7), false, value, 7, pattern, culture);
}

// Going through 15 digits removes binary noise: 2.675 is stored slightly low, but becomes exactly
// 2.675 here, and "F2" gives 2.68.
std::string NumberText::Format(double value, std::string_view pattern, const Culture& culture) {
    if (!std::isfinite(value)) return SpecialText(value);
    return FormatNumber(FromFloating(value, 15), false, value, 15, pattern, culture);
}

std::string NumberText::General(float value, const Culture& culture) {
    if (!std::isfinite(value)) return SpecialText(value);
    return GeneralText(FromFloating(value, 7), 7, culture);
}

std::string NumberText::General(double value, const Culture& culture) {
    if (!std::isfinite(value)) return SpecialText(value);
    return GeneralText(FromFloating(value, 15), 15, culture);
}

std::optional<int32_t> NumberText::TryParseInt(std::string_view text) { return ParseWhole<int32_t>(text); }
std::optional<int64_t> NumberText::TryParseInt64(std::string_view text) { return ParseWhole<int64_t>(text); }
// from_chars also reads "inf" and "nan", so the result need not be finite.
std::optional<float> NumberText::TryParseFloat(std::string_view text) {
    return ParseWhole<float>(text, std::chars_format::general);
}
std::optional<double> NumberText::TryParseDouble(std::string_view text) {
    return ParseWhole<double>(text, std::chars_format::general);
}

// A whole number that does not fit, such as 3000000000, also ends in the default.
int32_t NumberText::ParseIntOr(std::string_view text, int32_t defaultValue) {
    if (auto value = TryParseInt(text)) return *value;
    Log::Warning("Text: \"{}\" is not a whole number; {} is used instead.", text, defaultValue);
    return defaultValue;
}

float NumberText::ParseFloatOr(std::string_view text, float defaultValue) {
    if (auto value = TryParseFloat(text)) return *value;
    Log::Warning("Text: \"{}\" is not a number; {} is used instead.", text, defaultValue);
    return defaultValue;
}

}  // namespace engine
