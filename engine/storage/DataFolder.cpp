#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}
}  // namespace

std::filesystem::path DataFolder::Path() {
    if (const char* dir = NonEmptyEnv("TILLBROOK_DATA_DIR")) return dir;
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "tillbrook";
    if (const char* home = NonEmptyEnv("HOME")) return std::filesystem::path(home) / ".local" / "share" / "tillbrook";
    return {};
}

std::filesystem::path DataFolder::Ensure() {
    auto path = Path();
    if (path.empty()) {
        Log::Error("Data folder: none of TILLBROOK_DATA_DIR, XDG_DATA_HOME or HOME is set; nothing can be stored.");
        return {};
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return path;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        Log::Error("Data folder: cannot create {} ({}); nothing can be stored.", path.string(),
                   ec ? ec.message() : "not a directory");
        return {};
    }
    return path;
}

}  // namespace engine
