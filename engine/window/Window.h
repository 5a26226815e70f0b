// The game in a window: an SDL2 window with an OpenGL context that draws the runtime's cameras, renderers
// and canvases each frame, feeds SDL input into the engine's input driver, maps focus, minimising and
// closing to the application's notifications, and hosts the F1 debug overlay. The only part of the engine
// that touches SDL2, OpenGL and Dear ImGui.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/window/FrameTimer.h"

namespace engine {

struct WindowOptions {
    std::string title = "Tillbrook";
    int width = 540;  // window points
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    bool fitToDisplay = false;  // shrink the size, keeping its shape, to fit the display's usable area
};

// What the last frame cost, for the debug overlay and the benchmark.
struct FrameStats {
    int drawCalls = 0;       // OpenGL draws of the scene (instanced draws count once), plus the UI's
    int sceneDrawCalls = 0;  // the scene's part of them
    int instances = 0;       // objects the scene's draws covered
    double eventsMs = 0, stepMs = 0, sceneMs = 0, uiMs = 0, presentMs = 0;
    std::array<double, window::FrameTimer::kPhases> phaseMs{};  // the runtime step, by window::FramePhase
};

struct RunOptions {
    int frames = 0;                    // stop after this many frames; 0: until closed or quit is asked
    bool paced = true;                 // sleep to the target frame rate (vsync where the driver gives it)
    double fixedFrameTime = 0;         // > 0: every frame steps this long instead of the real time
    std::filesystem::path screenshot;  // written after the last frame, when set
    std::function<bool()> stop;        // asked before each frame; true ends the run as closing the window does
};

class Window : public RuntimeSystem {
public:
    // Whether SDL can open a video display here (a window would open).
    static bool DisplayAvailable();
    // Opens the window over `runtime`; nullptr, with the reason in `error`, when there is no display or
    // no OpenGL 3.3 context.
    static std::unique_ptr<Window> Open(Runtime& runtime, const WindowOptions& options, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands every waiting SDL event to the input driver, the debug overlay and the window's own state.
    void PumpEvents();
    // One frame: events, a runtime step of `dt` (which draws), then the image is shown.
    void Frame(double dt);
    // Frames until the window is closed, the application asks to quit, or `frames` have run; then the quit
    // path (which writes the stored settings and the save file). Returns the process exit code.
    int Run(const RunOptions& options);

    // Closing (the close button, or SDL_QUIT) was asked.
    bool CloseRequested() const { return closeRequested_; }
    // Asks for a new size in window points; the screen size follows when the window system grants it.
    void SetSize(int width, int height);
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    // The drawable size in pixels (what the screen size follows).
    int PixelWidth() const;
    int PixelHeight() const;

    // Keeps a copy of each frame's image before it is shown, so tests can read pixels.
    void SetCaptureFrames(bool on) { capture_ = on; }
    // RGBA of the last captured frame at a screen point (pixels, origin bottom left); zero outside.
    Color PixelAt(int x, int y) const;
    // Writes the last captured frame as a PNG; false (with an error line) when it cannot.
    bool SaveCapture(const std::filesystem::path& file) const;

    const FrameStats& Stats() const { return stats_; }
    bool DebugOverlayShown() const;
    void ShowDebugOverlay(bool on);

    // Drawing takes the end of the frame's drawing phase, after the UI's layout.
    int Order() const override { return SystemOrder::kDrawing; }
    void Draw() override;

private:
    struct Impl;
    explicit Window(Runtime& runtime);
    void HandleEvent(const void* sdlEvent);
    void FollowDrawableSize();
    void Capture();

    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
    bool closeRequested_ = false;
    bool capture_ = false;
    int captureWidth_ = 0, captureHeight_ = 0;
    std::vector<uint8_t> pixels_;  // bottom row first
    FrameStats stats_;
};

}  // namespace engine
