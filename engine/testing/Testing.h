// Test helpers: a fresh runtime per test, a private data folder, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::testing {

// Gives each test a fresh temporary data folder ($TILLBROOK_DATA_DIR) for as long as it lives.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A test with its own runtime, data folder and log capture; lines are not echoed.
class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest();
    ~RuntimeTest() override;

    Runtime& rt() { return *runtime_; }
    // Ends the current runtime and starts a fresh one in the same data folder (a clean restart).
    void Restart();
    // Like Restart, but the stored settings lose what was not saved, as in a crash. The quit still runs
    // its teardown, which is what a test of file writes on teardown needs to rule out separately.
    void Crash();
    // Holds a handler added without an owner until the test ends (before its runtime goes, so teardown
    // never calls into the test's finished locals).
    void Keep(Subscription subscription) { kept_.push_back(std::move(subscription)); }

    TempDataFolder data;
    std::unique_ptr<Runtime> runtime_;
    LogCapture log;

private:
    std::vector<Subscription> kept_;
};

}  // namespace engine::testing
