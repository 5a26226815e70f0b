// Facts about the running application (version, platform, system, clocks, clipboard) and the pause, focus
// and quit notifications that the runtime and the window raise for it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// The platforms that content tables can name; this build reports LinuxPlayer.
enum class Platform {
    OSXEditor,
    OSXPlayer,
    WindowsPlayer,
    WindowsEditor,
    IPhonePlayer,
    Android,
    LinuxPlayer,
    LinuxEditor,
    WebGLPlayer,
};

std::string_view PlatformName(Platform platform);
// Content names platforms as PlatformName gives them.
std::vector<std::pair<Platform, const char*>> DescribeEnum(Platform);
// The platform with exactly that name, as content writes it.
std::optional<Platform> PlatformFromName(std::string_view name);

class Application {
public:
    using Clock = std::chrono::system_clock;

    // The build's version text.
    static std::string_view Version();
    static Platform CurrentPlatform();
    // Kernel name, release and machine, as uname reports them.
    static const std::string& OperatingSystem();

    // Frames per second the loop should aim for; -1 leaves it to the platform.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Asks the runtime to end the run after the current frame.
    static void Quit();
    static bool IsQuitRequested();

    static bool IsPaused();
    static bool IsFocused();

    // Raised with true when the application goes to the background (minimised) and false when it returns.
    static inline Event<bool> OnPause;
    // Raised with false when the application loses the input focus and true when it gets it back.
    static inline Event<bool> OnFocus;
    // Raised once when the run ends.
    static inline Event<> OnQuit;

    // Called by the runtime and the window. Pause and focus raise their event only when the state changes,
    // so a repeated notification from the window is not seen twice by the game.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyQuit();

    // Kept in memory unless the window installs the system clipboard.
    static std::string Clipboard();
    static void SetClipboard(std::string_view text);
    // Empty functions restore the in-memory clipboard.
    static void SetClipboardBackend(std::function<std::string()> read, std::function<void(std::string_view)> write);

    static Clock::time_point UtcNow();
    // The wall clock of the local time zone.
    static std::chrono::local_time<Clock::duration> LocalNow();
    static std::chrono::year_month_day LocalDate();
    // Replaces the system clock, for tests: the UTC instant comes from the function, local time is that
    // instant plus the offset.
    static void SetWallClock(std::function<Clock::time_point()> utcNow, std::chrono::seconds utcOffset);
    static void UseSystemClock();

    // Back to the start-up state: no quit asked, not paused, focused, frame rate -1, empty in-memory
    // clipboard, system clock. Subscribers and an installed clipboard backend are left alone.
    static void Reset();
};

}  // namespace engine
