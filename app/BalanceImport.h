// The authoring-time balance import: every balance-sheet asset of the content reads its worksheet from a
// folder of CSV worksheets, and the content files of the assets it changed are rewritten.
#pragma once

#include <filesystem>

namespace tillbrook {

// 0 when every worksheet was read and every changed file written; 1 otherwise.
int ImportBalance(const std::filesystem::path& contentRoot, const std::filesystem::path& sheetsRoot);

}  // namespace tillbrook
