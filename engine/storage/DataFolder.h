// Where the game keeps its files and stored settings on this machine, and the lock that keeps a second
// instance of the game from writing there at the same time.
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

    // Takes the folder for this process until it ends. False, with an error line, when another process
    // holds it: this process then stores nothing there (CanStore is false). A folder that cannot be
    // locked at all (no lock file can be made) is not refused. Temporary files of writes that a crash
    // cut short are removed once the folder is held.
    static bool Claim();
    // False only for a folder that Claim found in use by another process.
    static bool CanStore(const std::filesystem::path& folder);
};

}  // namespace engine
