/*
 * Exercises the process-wide Application service: build and platform facts, the frame rate target
 * and quit request, pause and focus events, the clipboard and the wall clock. The service is
 * static, so the tests share its state, and the fixture resets it before and after each one. Tests
 * play the runtime's part by calling the Notify functions, then compare the state that is read
 * back with what the event handlers saw.
 */
#include "engine/services/Application.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Application;
using engine::Platform;
using namespace std::chrono;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::Reset(); }
    // Handlers and clipboard functions added by a test capture its locals by reference. Those
    // locals are gone by the time this runs, so nothing that could still call them may stay
    // registered.
    void TearDown() override {
        Application::OnPause.Clear();
        Application::OnFocus.Clear();
        Application::OnQuit.Clear();
        Application::SetClipboardBackend(nullptr, nullptr);
        Application::Reset();
    }
};

TEST_F(ApplicationTest, BuildAndPlatformFacts) {
    EXPECT_EQ(Application::Version(), EXPECTED_VERSION);
    EXPECT_EQ(Application::CurrentPlatform(), Platform::LinuxPlayer);
    EXPECT_TRUE(Application::OperatingSystem().starts_with("Linux ")) << Application::OperatingSystem();

    for (auto p : {Platform::OSXEditor, Platform::OSXPlayer, Platform::WindowsPlayer, Platform::WindowsEditor,
                   Platform::IPhonePlayer, Platform::Android, Platform::LinuxPlayer, Platform::LinuxEditor,
                   Platform::WebGLPlayer})
        EXPECT_EQ(engine::PlatformFromName(engine::PlatformName(p)), p);
    EXPECT_EQ(engine::PlatformName(Platform::IPhonePlayer), "IPhonePlayer");
    // Lookup needs the exact full name: a shortened name or a different letter case gives no value
    // rather than a near match.
    EXPECT_FALSE(engine::PlatformFromName("Linux").has_value());
    EXPECT_FALSE(engine::PlatformFromName("android").has_value());
}

TEST_F(ApplicationTest, TargetFrameRateAndQuit) {
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);

    int quits = 0;
    auto counting = Application::OnQuit.Add([&] { ++quits; });
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(quits, 0);  // a request only; the runtime ends the run
    // The event belongs to the first notification; the repeat leaves the count at 1.
    Application::NotifyQuit();
    Application::NotifyQuit();
    EXPECT_EQ(quits, 1);

    Application::Reset();
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Application::TargetFrameRate(), -1);
}

TEST_F(ApplicationTest, PauseAndFocusAreRaisedOnChangesOnly) {
    std::vector<std::string> seen;
    auto pauses = Application::OnPause.Add([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    auto focus = Application::OnFocus.Add([&](bool f) { seen.push_back(f ? "focus" : "blur"); });

    EXPECT_FALSE(Application::IsPaused());
    EXPECT_TRUE(Application::IsFocused());
    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    Application::NotifyPause(true);  // the window repeating itself
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_FALSE(Application::IsFocused());
    Application::NotifyPause(false);
    Application::NotifyFocus(true);
    Application::NotifyFocus(true);
    // Six notifications give four entries, since the repeated pause and the repeated focus change
    // nothing. The starting state is running and focused.
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(ApplicationTest, ClipboardInMemoryOrThroughTheWindow) {
    EXPECT_EQ(Application::Clipboard(), "");
    Application::SetClipboard("log text");
    EXPECT_EQ(Application::Clipboard(), "log text");

    std::string system = "from the system";
    Application::SetClipboardBackend([&] { return system; }, [&](std::string_view t) { system = t; });
    EXPECT_EQ(Application::Clipboard(), "from the system");
    Application::SetClipboard("copied");
    EXPECT_EQ(system, "copied");

    Application::SetClipboardBackend(nullptr, nullptr);
    // While a backend is set, writes go to it alone, so the in-memory text from before is still
    // there once it is removed.
    EXPECT_EQ(Application::Clipboard(), "log text");
}

TEST_F(ApplicationTest, WallClockCanBeReplaced) {
    // 23:30 UTC on 29 February is already 1 March an hour east, and still 29 February an hour west.
    const sys_time<seconds> instant = sys_days{2024y / February / 29} + 23h + 30min;
    // The second argument is the offset from UTC: 23:30 plus one hour is 00:30 on the next day.
    Application::SetWallClock([&] { return instant; }, hours(1));
    EXPECT_EQ(Application::UtcNow(), instant);
    EXPECT_EQ(Application::LocalDate(), 2024y / March / 1);
    EXPECT_EQ(Application::LocalNow().time_since_epoch(), (instant + 1h).time_since_epoch());
    Application::SetWallClock([&] { return instant; }, hours(-1));
    EXPECT_EQ(Application::LocalDate(), 2024y / February / 29);

    Application::UseSystemClock();
    auto now = system_clock::now();
    // The clock is read twice, so the values can only be close, not equal.
    EXPECT_LT(abs(Application::UtcNow() - now), minutes(1));
    auto offset = Application::LocalNow().time_since_epoch() - Application::UtcNow().time_since_epoch();
    // Real zones lie between 12 hours behind and 14 hours ahead of UTC, so 15 hours holds wherever
    // the test runs.
    EXPECT_LE(abs(offset), hours(15));
}

}  // namespace
