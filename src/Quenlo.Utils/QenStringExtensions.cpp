/*
 * Decodes both texts to code points before comparing, so a multi-byte character matches only as a
 * whole.
 */
#include "src/Quenlo.Utils/QenStringExtensions.h"

#include <algorithm>

#include "src/Quenlo.Utils/Utf8.h"

namespace QenStringExtensions {

bool ContainsExt(std::string_view stringA, std::string_view stringB) {
    const auto a = Quenlo::Utils::detail::CodePoints(stringA);
    for (char32_t c : Quenlo::Utils::detail::CodePoints(stringB))
        if (std::find(a.begin(), a.end(), c) == a.end()) return false;
    return true;
}

// Tabs and line breaks count as characters here.
bool HasCharacter(std::string_view text) { return text.find_first_not_of(' ') != std::string_view::npos; }

}  // namespace QenStringExtensions
