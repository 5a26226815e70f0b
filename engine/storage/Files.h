// Files in the data folder: read, atomic replace, exists, delete, move aside. Names are relative to the folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
public:
    // The full path of a name inside the data folder, or nothing (with an error line) when the name is
    // empty, absolute, or climbs out with "..", or when the folder cannot be created.
    static std::optional<std::filesystem::path> PathOf(std::string_view name);

    static bool Exists(std::string_view name);

    // The whole file; nothing when it is absent (no log line) or cannot be read (error line).
    static std::optional<std::string> Read(std::string_view name);

    // Replaces the file as a whole: the content goes to a temporary file beside it, is flushed to disk and
    // then renamed over the old one, so a crash leaves the old or the new file, never a part of one.
    // Missing parent folders inside the data folder are created. False, with an error line, on failure;
    // the previous file is then untouched.
    static bool Write(std::string_view name, std::string_view content);

    // The same atomic replace for a file anywhere (authoring tools writing beside the content).
    static bool WritePath(const std::filesystem::path& path, std::string_view content);

    // Write's atomic replace done on the writer thread, from the content given, so the caller never waits
    // on the disk. A queued write of the same name not yet started is replaced: the latest content wins.
    // Every other call here on that name first waits for it. False (with an error line) only when the
    // name is refused; a failure of the write itself is logged by ReportWriteFailures or FlushWrites.
    static bool WriteInBackground(std::string_view name, std::string content);
    // Waits for every background write, then logs the failures; false when there was one. Also run as a
    // runtime quits.
    static bool FlushWrites();
    // Logs the background writes that failed since the last report (false when one did); cheap when none.
    static bool ReportWriteFailures();
    // The atomic replace itself, safe on any thread: the error line, or empty on success.
    static std::string ReplaceFile(const std::filesystem::path& path, std::string_view content);

    // Whether a relative name stays below the folder it is taken in: not empty, not absolute, no "..".
    static bool IsRelativeInside(std::string_view name);

    // True when a file was removed; an absent file is not an error.
    static bool Delete(std::string_view name);

    // Renames the file to a new name beside it (kept for inspection) and returns that name; nothing when
    // the file is absent or cannot be renamed (error line).
    static std::optional<std::string> MoveAside(std::string_view name);

    // The same for a path the caller already holds (a database, say); returns the new path.
    static std::optional<std::filesystem::path> MoveAsidePath(const std::filesystem::path& path);
    // The new name MoveAsidePath would give the file: beside it, not yet taken.
    static std::filesystem::path FreeAsidePath(const std::filesystem::path& path);

    // Where a write in progress keeps its content before the rename: beside it, named for this process.
    static std::string TemporaryName(std::string_view name);
};

}  // namespace engine
