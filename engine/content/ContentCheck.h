// Checks a content folder: loads every asset, template, scene and the build list without running any of
// it, and returns every problem found.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/content/ContentProblem.h"

namespace engine {

// Runs in a private runtime of its own, which never becomes the current one; the problems are also logged
// as error lines.
std::vector<ContentProblem> CheckContent(const std::filesystem::path& root);

}  // namespace engine
