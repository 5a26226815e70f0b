/*
 * Decodes UTF-8 one code point at a time through Next, which the three public functions share
 * directly or through CodePoints. Next moves the index forward by at least one byte on every call,
 * which is what ends their loops.
 */
#include "src/Quenlo.Utils/Utf8.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils::detail {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it past the bytes used.
char32_t Next(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0)
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    else {
        ++i;
        return kReplacement;
    }
    size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        if (k >= s.size() || (byte(k) & 0xC0) != 0x80) {
            // Decoding resumes at the byte that broke the sequence, so a valid character there is
            // not lost: E2 82 41 gives U+FFFD, then 'A'.
            i = k;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    // Rejects overlong forms (C0 80 would decode to 0, below the two-byte minimum 0x80), values
    // past the Unicode range and surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}
}  // namespace

std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) out.push_back(Next(text, i));
    return out;
}

std::vector<char16_t> Utf16Units(std::string_view text) {
    std::vector<char16_t> out;
    for (char32_t cp : CodePoints(text)) {
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            // U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200 give
            // DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

// The results are views into the caller's text, which must outlive them. Malformed input keeps its
// original bytes here instead of becoming U+FFFD.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        Next(text, i);
        out.push_back(text.substr(start, i - start));
    }
    return out;
}

}  // namespace Quenlo::Utils::detail
