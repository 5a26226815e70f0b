// Text tests over characters (not bytes).
#pragma once

#include <string_view>

namespace QenStringExtensions {

// Every character of stringB occurs somewhere in stringA; an empty stringB gives true.
bool ContainsExt(std::string_view stringA, std::string_view stringB);
// Not empty and holding a character other than the space.
bool HasCharacter(std::string_view text);

}  // namespace QenStringExtensions
