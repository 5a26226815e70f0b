#include "engine/testing/Testing.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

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

RuntimeTest::RuntimeTest() : runtime_(std::make_unique<Runtime>()) { Log::SetEcho(false); }

RuntimeTest::~RuntimeTest() {
    runtime_.reset();
    Log::SetEcho(true);
}

void RuntimeTest::Restart() {
    runtime_.reset();
    runtime_ = std::make_unique<Runtime>();
}

}  // namespace engine::testing
