#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

// "<name>.writing-<pid>", what Files writes beside a file before the rename, of a process that is gone:
// a write a crash cut short. Anything else with that text in its name is someone's own file.
bool IsLeftoverWrite(const std::string& file) {
    static constexpr std::string_view kMark = ".writing-";
    const size_t at = file.rfind(kMark);
    if (at == std::string::npos || at == 0) return false;
    const std::string_view digits = std::string_view(file).substr(at + kMark.size());
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
    if (pid <= 0) return false;
    if (pid == ::getpid()) return true;  // an earlier process of the same number: this one has written nothing yet
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}
constexpr const char* LockName = ".lock";

struct Claims {
    std::mutex mutex;
    std::set<std::filesystem::path> held;
    std::set<std::filesystem::path> refused;
};
Claims& TheClaims() {
    static Claims claims;
    return claims;
}

std::filesystem::path Normal(const std::filesystem::path& folder) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder.lexically_normal() : canonical;
}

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

bool DataFolder::Claim() {
    auto folder = Ensure();
    if (folder.empty()) return true;
    auto key = Normal(folder);
    auto& claims = TheClaims();
    std::lock_guard guard(claims.mutex);
    if (claims.held.contains(key)) return true;
    if (claims.refused.contains(key)) return false;
    // Kept open for the life of the process: the lock ends with it, however it ends.
    int fd = ::open((folder / LockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        claims.refused.insert(key);
        Log::Error("Data folder: {} is in use by another instance of the game; this run stores nothing.",
                   folder.string());
        return false;
    }
    claims.held.insert(key);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && IsLeftoverWrite(it->path().filename().string()))
            std::filesystem::remove(it->path(), ec);
    return true;
}

bool DataFolder::CanStore(const std::filesystem::path& folder) {
    auto& claims = TheClaims();
    std::lock_guard guard(claims.mutex);
    if (claims.refused.empty()) return true;
    return !claims.refused.contains(Normal(folder));
}

}  // namespace engine
