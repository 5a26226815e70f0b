// Where the game keeps its files and stored settings on this machine.
#pragma once

#include <filesystem>

namespace engine {

class DataFolder {
public:
    // $TILLBROOK_DATA_DIR, else $XDG_DATA_HOME/tillbrook, else ~/.local/share/tillbrook. Resolved on every
    // call so that a test pointing the variable at a fresh folder takes effect at once. Empty when nothing
    // is set to resolve it from.
    static std::filesystem::path Path();

    // Path(), created when missing; empty, with an error line, when it cannot be resolved or created.
    static std::filesystem::path Ensure();
};

}  // namespace engine
