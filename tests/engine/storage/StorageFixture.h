// A fresh data folder per test, so stored settings and files never leak between tests or into the user's.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"

namespace storage_test {

// Writes past Files, so tests can plant partial, damaged or foreign content; the parent folder
// must exist already.
inline void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Reads straight from disk, without waiting for queued writes; a file that cannot be opened gives
// an empty string.
inline std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Points the data folder variable at a new temporary folder and captures the log for each test.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        echo = engine::Log::Echo();
        engine::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "tillbrook-storage-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        setenv("TILLBROOK_DATA_DIR", folder.c_str(), 1);
        // Drops a store left open on an earlier folder; the next Current() opens in this one.
        engine::StoredSettings::CloseCurrent();
    }
    void TearDown() override {
        // The store is closed before its folder is deleted.
        engine::StoredSettings::CloseCurrent();
        unsetenv("TILLBROOK_DATA_DIR");
        std::filesystem::remove_all(folder);
        engine::Log::SetEcho(echo);
    }

    std::filesystem::path DatabasePath() const { return folder / engine::StoredSettings::DatabaseName; }

    std::filesystem::path folder;
    engine::LogCapture log;
    bool echo = true;
};

}  // namespace storage_test
