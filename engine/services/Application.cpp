/*
 * Holds the application-wide state behind the static Application calls: quit, pause, focus,
 * clipboard and clock. The Notify methods update that state, then raise the event, then tell the
 * current runtime if there is one. Quit only sets a flag; the quit event waits for NotifyQuit.
 * Clipboard and clock go through an installed function when there is one, and LocalNow and
 * LocalDate build on UtcNow, so a replaced clock reaches them too.
 */
#include "engine/services/Application.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

#include <sys/utsname.h>

#include <array>
#include <ctime>
#include <utility>

#ifndef TILLBROOK_VERSION
#define TILLBROOK_VERSION "0.0.0"
#endif

namespace engine {

namespace {

// The one table behind the three name functions below. The names must be string literals, as
// DescribeEnum hands out data() as a C string, and the size must match the entries, or empty names
// would fill the rest.
constexpr std::array<std::pair<Platform, std::string_view>, 9> PlatformNames{{
    {Platform::OSXEditor, "OSXEditor"},
    {Platform::OSXPlayer, "OSXPlayer"},
    {Platform::WindowsPlayer, "WindowsPlayer"},
    {Platform::WindowsEditor, "WindowsEditor"},
    {Platform::IPhonePlayer, "IPhonePlayer"},
    {Platform::Android, "Android"},
    {Platform::LinuxPlayer, "LinuxPlayer"},
    {Platform::LinuxEditor, "LinuxEditor"},
    {Platform::WebGLPlayer, "WebGLPlayer"},
}};

struct State {
    bool quitRequested = false;
    bool quitRaised = false;
    bool paused = false;
    bool focused = true;
    std::string clipboard;
    std::function<std::string()> readClipboard;
    std::function<void(std::string_view)> writeClipboard;
    std::function<Application::Clock::time_point()> utcNow;
    std::chrono::seconds utcOffset{0};
};

State& S() {
    static State state;
    return state;
}

}  // namespace

std::string_view PlatformName(Platform platform) {
    for (auto& [p, name] : PlatformNames)
        if (p == platform) return name;
    return "Unknown";
}

std::vector<std::pair<Platform, const char*>> DescribeEnum(Platform) {
    std::vector<std::pair<Platform, const char*>> out;
    for (auto& [p, name] : PlatformNames) out.emplace_back(p, name.data());
    return out;
}

std::optional<Platform> PlatformFromName(std::string_view name) {
    for (auto& [p, n] : PlatformNames)
        if (n == name) return p;
    return std::nullopt;
}

std::string_view Application::Version() { return TILLBROOK_VERSION; }

Platform Application::CurrentPlatform() { return Platform::LinuxPlayer; }

const std::string& Application::OperatingSystem() {
    // Asked once and kept, including an "Unknown" from a failed call.
    static const std::string description = [] {
        utsname info{};
        if (uname(&info) != 0) return std::string("Unknown");
        return std::string(info.sysname) + " " + info.release + " " + info.machine;
    }();
    return description;
}

// The frame loop owns the target rate; this is the application-facing name for it.
int Application::TargetFrameRate() { return Time::TargetFrameRate(); }
void Application::SetTargetFrameRate(int framesPerSecond) { Time::SetTargetFrameRate(framesPerSecond); }

void Application::Quit() { S().quitRequested = true; }
bool Application::IsQuitRequested() { return S().quitRequested; }

bool Application::IsPaused() { return S().paused; }
bool Application::IsFocused() { return S().focused; }

void Application::NotifyPause(bool paused) {
    if (S().paused == paused) return;
    // Set before the event, so a handler that calls IsPaused sees the new value and a repeated
    // notification from it stops at the check.
    S().paused = paused;
    OnPause.Invoke(paused);
    if (auto* rt = Runtime::CurrentOrNull()) rt->NotifyPause(paused);
}

void Application::NotifyFocus(bool focused) {
    if (S().focused == focused) return;
    S().focused = focused;
    OnFocus.Invoke(focused);
    if (auto* rt = Runtime::CurrentOrNull()) rt->NotifyFocus(focused);
}

void Application::NotifyQuit() {
    S().quitRequested = true;
    if (S().quitRaised) return;
    // Set before raising, so a handler that calls NotifyQuit does not start the event again.
    S().quitRaised = true;
    OnQuit.Invoke();
    if (auto* rt = Runtime::CurrentOrNull()) rt->Quit();
}

std::string Application::Clipboard() { return S().readClipboard ? S().readClipboard() : S().clipboard; }

void Application::SetClipboard(std::string_view text) {
    // Reading and writing pick their function separately, so a backend needs both; with only a
    // writer, Clipboard would return the in-memory text.
    if (S().writeClipboard)
        S().writeClipboard(text);
    else
        S().clipboard = std::string(text);
}

void Application::SetClipboardBackend(std::function<std::string()> read, std::function<void(std::string_view)> write) {
    S().readClipboard = std::move(read);
    S().writeClipboard = std::move(write);
}

Application::Clock::time_point Application::UtcNow() { return S().utcNow ? S().utcNow() : Clock::now(); }

std::chrono::local_time<Application::Clock::duration> Application::LocalNow() {
    auto utc = UtcNow();
    std::chrono::seconds offset = S().utcOffset;
    if (!S().utcNow) {
        // The offset is looked up for this very instant, so daylight saving time is counted in.
        std::time_t t = Clock::to_time_t(utc);
        std::tm local{};
        localtime_r(&t, &local);
        offset = std::chrono::seconds(local.tm_gmtoff);
    }
    return std::chrono::local_time<Clock::duration>(utc.time_since_epoch() + offset);
}

std::chrono::year_month_day Application::LocalDate() {
    // Floors to the day after the offset is added: 23:30 UTC at +1 hour falls on the next date.
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(LocalNow()));
}

void Application::SetWallClock(std::function<Clock::time_point()> utcNow, std::chrono::seconds utcOffset) {
    S().utcNow = std::move(utcNow);
    S().utcOffset = S().utcNow ? utcOffset : std::chrono::seconds(0);
}

void Application::UseSystemClock() {
    S().utcNow = nullptr;
    S().utcOffset = std::chrono::seconds(0);
}

void Application::Reset() {
    auto& s = S();
    Time::SetTargetFrameRate(-1);
    // Fields are set directly, so no pause or focus event is raised; clearing quitRaised lets a
    // later NotifyQuit raise OnQuit again.
    s.quitRequested = false;
    s.quitRaised = false;
    s.paused = false;
    s.focused = true;
    s.clipboard.clear();
    UseSystemClock();
}

}  // namespace engine
