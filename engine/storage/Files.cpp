/*
 * Turns names relative to the data folder into paths and reads, replaces, deletes or moves aside
 * the files behind them. Access by name starts at PathOf, which refuses names that leave the
 * folder; reads and changes made on the calling thread then wait in Settle for a background write
 * of the same path. Write, WriteInBackground, Delete and the move aside also ask MayStoreIn, which
 * says no once DataFolder::Claim has found the folder in use. Direct and background writes both
 * end in ReplaceFile, which returns its error line instead of logging it.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

bool NameStaysInside(std::string_view name) {
    // A NUL byte would end the path early at the system call, so another file than the one named
    // would be opened.
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    fs::path p{std::string(name)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Refused wherever it stands, even where it would cancel out: "a/../b" is rejected although it
    // normalises to "b".
    for (const auto& part : p)
        if (part == "..") return false;
    auto normal = p.lexically_normal();
    // Drops names that stand for a folder: "./" normalises to ".", and "saves/" has no filename
    // part.
    return !normal.empty() && normal != "." && normal.has_filename();
}

// Thread-safe, unlike strerror: the writer thread reports with it too.
std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal arrived before any byte was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // One call may take only part: with 10,000 bytes left and 4,096 written, the next round
        // starts at the remaining 5,904.
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A background write of the same file must land before the file is looked at or changed here.
void Settle(const fs::path& path) { detail::FileWriter::Wait(path); }

// UTC, exact to the second only, so two moves within one second get the same suffix and
// FreeAsidePath has to number them.
std::string AsideSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, ".aside-%Y%m%d-%H%M%S", &utc);
    return buffer;
}

}  // namespace

std::optional<fs::path> Files::PathOf(std::string_view name) {
    if (!NameStaysInside(name)) {
        Log::Error("Files: refused the name \"{}\": it must stay inside the data folder.", name);
        return std::nullopt;
    }
    auto folder = DataFolder::Ensure();
    if (folder.empty()) return std::nullopt;
    // Normalised so that "a/./b" and "a/b" give one path: the writer thread's queue finds writes
    // of a file by comparing paths.
    return folder / fs::path{std::string(name)}.lexically_normal();
}

std::string Files::TemporaryName(std::string_view name) {
    // Per process, so that two instances writing one name never share a temporary file.
    return std::string(name) + ".writing-" + std::to_string(::getpid());
}

namespace {
bool MayStoreIn(const fs::path& path, std::string_view what) {
    if (DataFolder::CanStore(DataFolder::Path())) return true;
    Log::Error("Files: not {} {}: the data folder is in use by another instance of the game.", what, path.string());
    return false;
}
}  // namespace

bool Files::Exists(std::string_view name) {
    auto path = PathOf(name);
    if (!path) return false;
    Settle(*path);
    std::error_code ec;
    return fs::is_regular_file(*path, ec);
}

std::optional<std::string> Files::Read(std::string_view name) {
    auto path = PathOf(name);
    if (!path) return std::nullopt;
    Settle(*path);
    std::error_code ec;
    if (!fs::exists(*path, ec)) return std::nullopt;
    if (!fs::is_regular_file(*path, ec)) {
        Log::Error("Files: cannot read {}: it is not a file.", path->string());
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        Log::Error("Files: cannot read {} ({}).", path->string(), ErrnoText());
        return std::nullopt;
    }
    std::ostringstream content;
    // An empty file inserts nothing, which sets failbit on content alone; that is not tested, so
    // the result is an empty string and not nothing.
    content << in.rdbuf();
    if (in.bad()) {
        Log::Error("Files: reading {} failed.", path->string());
        return std::nullopt;
    }
    return std::move(content).str();
}

bool Files::Write(std::string_view name, std::string_view content) {
    auto path = PathOf(name);
    return path && MayStoreIn(*path, "writing") && WritePath(*path, content);
}

bool Files::IsRelativeInside(std::string_view name) { return NameStaysInside(name); }

bool Files::WritePath(const fs::path& path, std::string_view content) {
    Settle(path);
    std::string error = ReplaceFile(path, content);
    if (error.empty()) return true;
    Log::Error("{}", error);
    return false;
}

bool Files::WriteInBackground(std::string_view name, std::string content) {
    auto path = PathOf(name);
    if (!path || !MayStoreIn(*path, "writing")) return false;
    // The first write hooks the flush at quit; later ones find it there.
    static const bool hooked = [] {
        (void)Runtime::OnAnyQuit.Add([] { FlushWrites(); }).Release();
        // Covers writes still queued when the process exits without a runtime quitting after them.
        // It waits but logs no failures.
        std::atexit([] { detail::FileWriter::WaitAll(); });
        return true;
    }();
    (void)hooked;
    detail::FileWriter::Queue(*path, std::move(content));
    return true;
}

bool Files::FlushWrites() {
    detail::FileWriter::WaitAll();
    return ReportWriteFailures();
}

bool Files::ReportWriteFailures() {
    if (!detail::FileWriter::HasFailures()) return true;
    auto lines = detail::FileWriter::TakeFailures();
    for (auto& line : lines) Log::Error("{}", line);
    // Another caller may have taken the lines since the check above; then none are left to report
    // here and the answer is true.
    return lines.empty();
}

// The order matters: write, fsync, close, rename, sync the folder. The content has to be on disk
// before the rename gives it the real name, or a crash could leave that name on an incomplete
// file.
std::string Files::ReplaceFile(const fs::path& path, std::string_view content) {
    std::error_code ec;
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);
    if (ec) return fmt::format("Files: cannot create the folder of {} ({}).", path.string(), ec.message());
    // In the target's own folder, because rename cannot move a file to another file system.
    fs::path temp = path.parent_path() / TemporaryName(path.filename().string());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fmt::format("Files: cannot write {} ({}).", temp.string(), ErrnoText());
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    // Taken at once, since the close below may overwrite errno.
    std::string reason = ok ? std::string() : ErrnoText();
    // close can report a write error late. It runs after a failed write too, to free the
    // descriptor, and the first reason then stands.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fmt::format("Files: writing {} failed ({}); the previous file is kept.", path.string(), reason);
    }
    SyncFolder(path.parent_path());
    return {};
}

bool Files::Delete(std::string_view name) {
    auto path = PathOf(name);
    if (!path || !MayStoreIn(*path, "deleting")) return false;
    Settle(*path);
    std::error_code ec;
    // An absent file gives false without a log line, and so does a folder.
    if (!fs::is_regular_file(*path, ec)) return false;
    if (!fs::remove(*path, ec) || ec) {
        Log::Error("Files: cannot delete {} ({}).", path->string(), ec.message());
        return false;
    }
    return true;
}

std::optional<std::string> Files::MoveAside(std::string_view name) {
    auto path = PathOf(name);
    if (!path) return std::nullopt;
    auto aside = MoveAsidePath(*path);
    if (!aside) return std::nullopt;
    // Rebuilds a name relative to the data folder, which the other calls accept: for "saves/slot"
    // it is "saves/" and the new filename.
    return (fs::path{std::string(name)}.lexically_normal().parent_path() / aside->filename()).string();
}

std::optional<fs::path> Files::MoveAsidePath(const fs::path& path) {
    Settle(path);
    std::error_code ec;
    if (!fs::exists(path, ec) || !MayStoreIn(path, "moving aside")) return std::nullopt;
    const fs::path target = FreeAsidePath(path);
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("Files: cannot move {} aside ({}).", path.string(), ec.message());
        return std::nullopt;
    }
    return target;
}

fs::path Files::FreeAsidePath(const fs::path& path) {
    std::error_code ec;
    const std::string base = path.string() + AsideSuffix();
    fs::path target = base;
    // The plain name is tried first, then "-2", "-3" and so on. The name found is not reserved, so
    // it should be used at once.
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    return target;
}

}  // namespace engine
