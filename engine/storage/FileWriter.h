// The writer thread behind Files::WriteInBackground: it performs the atomic replace from a copy of the
// content, so the frame never waits on a write or an fsync. Internal to the storage folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::detail {

class FileWriter {
public:
    // Queues the content for the path; a queued write of the same path not yet started is replaced.
    static void Queue(const std::filesystem::path& path, std::string content);
    // Returns once no write of the path is queued or running.
    static void Wait(const std::filesystem::path& path);
    // Returns once every queued write has finished.
    static void WaitAll();
    // The error lines of writes that failed since the last call, in the order they failed.
    static std::vector<std::string> TakeFailures();
    static bool HasFailures();
};

}  // namespace engine::detail
