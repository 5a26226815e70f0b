#include "engine/testing/Testing.h"

#include "engine/core/Random.h"
#include "engine/storage/StoredSettings.h"

#include <unistd.h>
#include <atomic>
#include <cstdlib>

namespace engine::testing {

TempDataFolder::TempDataFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tillbrook-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    ::setenv("TILLBROOK_DATA_DIR", path_.c_str(), 1);
}

TempDataFolder::~TempDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

RuntimeTest::RuntimeTest() : runtime_(std::make_unique<Runtime>()) {
    Log::SetEcho(false);
    // The seed a process starts with: a test draws the same numbers whichever tests ran before it in its
    // process (ctest shards regroup them as tests are added).
    Random::Seed(0x7111b700cULL);
    StoredSettings::CloseCurrent();  // the next use opens this test's folder
}

RuntimeTest::~RuntimeTest() {
    kept_.clear();
    runtime_.reset();
    StoredSettings::CloseCurrent();
    Log::SetEcho(true);
}

void RuntimeTest::Restart() {
    runtime_.reset();  // quitting saves the stored settings
    StoredSettings::CloseCurrent();
    runtime_ = std::make_unique<Runtime>();
}

void RuntimeTest::Crash() {
    StoredSettings::CloseCurrent();  // unsaved settings are lost
    runtime_->Quit();
    runtime_.reset();
    StoredSettings::CloseCurrent();
    runtime_ = std::make_unique<Runtime>();
}

}  // namespace engine::testing
