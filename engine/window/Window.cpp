/*
 * Opens an SDL window with an OpenGL 3.3 core context, feeds its events to the runtime's input and
 * draws the scene and the UI into it. Run repeats Frame, which pumps events, steps the runtime and
 * swaps the buffers; the window is registered with the runtime as a system, and the scene and UI
 * times that Draw measures are taken out of the step's time. The OpenGL and ImGui contexts are
 * shared by the drawers and must be current when they work or are destroyed. A screenshot is read
 * in Draw, before the swap, and written to disk after the loop.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "engine/cameras/Screen.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/render/RenderRegistry.h"
#include "engine/services/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/AdPanel.h"
#include "engine/window/ControllerRumble.h"
#include "engine/window/DebugOverlay.h"
#include "engine/window/Fonts.h"
#include "engine/window/GpuResources.h"
#include "engine/window/KeyMap.h"
#include "engine/window/SceneDrawer.h"
#include "engine/window/UiDrawer.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
}  // namespace

// What the window owns. The scene and UI drawers hold references to the GPU resources, and the UI
// drawer also to the fonts, so those must outlive them. videoUp and backendsUp record how far Open
// got, so the destructor undoes just that much.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    ImGuiContext* imgui = nullptr;
    bool videoUp = false;
    bool backendsUp = false;
    std::unique_ptr<window::GpuResources> gpu;
    std::unique_ptr<window::SceneDrawer> scene;
    window::Fonts fonts;
    std::unique_ptr<window::UiDrawer> ui;
    window::DebugOverlay overlay;
    window::AdPanel ads;
    std::unique_ptr<window::FrameTimer> timer;
    std::unique_ptr<window::ControllerRumble> rumble;
    // SDL finger ids to the small ids the input driver takes.
    std::unordered_map<SDL_FingerID, int> fingers;
    // Indexed by Key value; marks the presses the game has seen and not yet had released. The
    // array for mouse buttons below works the same way.
    bool keyForwarded[kKeyCount] = {};
    bool buttonForwarded[Input::kMouseButtonCount] = {};
    uint64_t frames = 0;
    // The windowed place and size to go back to when full screen ends.
    SDL_Rect windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
};

namespace {
// SDL falls back to video drivers that show nothing when there is no display; those count as none, unless
// SDL_VIDEODRIVER asks for one by name.
bool InitVideo(std::string& error) {
    // SDL counts subsystem starts, so a true result must be matched by one SDL_QuitSubSystem. On
    // failure nothing is left for the caller to undo, and the error text is set.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display (SDL found only its '" + driver + "' video driver)";
        return false;
    }
    return true;
}
}  // namespace

// Starts video and stops it again; since SDL counts the starts, a window that is already open
// keeps its own.
bool Window::DisplayAvailable() {
    std::string error;
    if (!InitVideo(error)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

Window::Window(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Window> Window::Open(Runtime& runtime, const WindowOptions& options, std::string& error) {
    // Built before anything can fail, so an early return destroys it and the destructor releases
    // whatever was set up so far.
    std::unique_ptr<Window> w(new Window(runtime));
    Impl& d = *w->impl_;
    if (!InitVideo(error)) return nullptr;
    d.videoUp = true;
    // These attributes have to be set before the window and context are created. The stencil bits
    // are what the UI masks count in.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int width = std::max(options.width, 1), height = std::max(options.height, 1);
    SDL_Rect usable;
    // Shrinks both sides by the same factor and does not enlarge. Asking for 1000 by 1800 where
    // 2000 by 1000 is usable gives min(1, 1.8, 0.5) = 0.5, so the window is 500 by 900.
    if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Room for the title bar and a margin.
        const double fit = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    // Remembered even when opening in full screen, so leaving it later has a size to go back to.
    d.windowed = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    SDL_Rect place = d.windowed;
    SDL_Rect display;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Covering the display already makes the full-screen size true where nothing grants the request.
        if (SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0) place = display;
    }
    d.window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (!d.window) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return nullptr;
    }
    d.gl = SDL_GL_CreateContext(d.window);
    if (!d.gl) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(d.window, d.gl);
    // epoxy reports the version as ten times major plus minor, 33 for 3.3, and needs a current
    // context to ask.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 or later is needed, the driver gives " + std::to_string(epoxy_gl_version());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    d.imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(d.imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panels' layout is not kept between runs
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(d.window, d.gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Set after both backends are up, because the destructor shuts down the two together.
    d.backendsUp = true;
    d.fonts.Build();

    auto* assets = runtime.FindService<AssetDatabase>();
    d.gpu = std::make_unique<window::GpuResources>(assets ? assets->Root() : AssetDatabase::DefaultRoot());
    d.scene = std::make_unique<window::SceneDrawer>(*d.gpu);
    if (!d.scene->Ready()) {
        error = "the scene shaders do not build (see the log)";
        return nullptr;
    }
    d.ui = std::make_unique<window::UiDrawer>(*d.gpu, d.fonts);
    d.timer = std::make_unique<window::FrameTimer>(runtime);
    d.rumble = std::make_unique<window::ControllerRumble>();
    // The haptics service is given a plain pointer to an object this window owns, so the
    // destructor takes it back before deleting the object.
    Haptics::Of(runtime).SetOutput(d.rumble.get());

    // SDL allocates the text it returns, so it is copied and then freed with SDL_free. In the
    // other direction a string_view need not end in a zero byte, hence the string made for SDL.
    Application::SetClipboardBackend(
        [] {
            char* text = SDL_GetClipboardText();
            std::string out = text ? text : "";
            SDL_free(text);
            return out;
        },
        [](std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); });
    // Without a touch screen the mouse's left button is finger 0 too, so touch controls work with a mouse.
    runtime.Service<Input>().Driver().SetMouseAsTouch(true);
    ui::EventSystem::Of(runtime);
    w->FollowDrawableSize();
    // Registered last, when everything Draw uses exists and no failure can follow.
    runtime.AddSystem(w.get());
    Log::Info("Window: {}x{} pixels, OpenGL {} ({})", w->PixelWidth(), w->PixelHeight(),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

// Takes things down in reverse dependency: first what the runtime may call, then the GPU objects,
// then ImGui, and the context, window and video last.
Window::~Window() {
    runtime_.RemoveSystem(this);
    Impl& d = *impl_;
    d.timer.reset();
    if (auto* haptics = runtime_.FindService<Haptics>()) haptics->SetOutput(nullptr);
    d.rumble.reset();
    // Deleting textures, buffers and programs needs their context current, and the other drawers
    // go before the GPU resources they refer to.
    if (d.gl) SDL_GL_MakeCurrent(d.window, d.gl);
    d.ui.reset();
    d.scene.reset();
    d.gpu.reset();
    if (d.imgui) {
        ImGui::SetCurrentContext(d.imgui);
        if (d.backendsUp) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
        }
        ImGui::DestroyContext(d.imgui);
    }
    // The clipboard functions call SDL, so they are withdrawn before video stops.
    if (d.backendsUp) Application::SetClipboardBackend({}, {});
    if (d.gl) SDL_GL_DeleteContext(d.gl);
    if (d.window) SDL_DestroyWindow(d.window);
    if (d.videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The drawable's size in pixels, which on a high-DPI display is larger than the window's size: a
// window 800 units wide at twice the density gives 1600.
int Window::PixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::PixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

void Window::FollowDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    if (w < 1 || h < 1) return;  // minimised
    Runtime* previous = Runtime::CurrentOrNull();
    // Screen is reached through static calls, so its size is left alone unless this window's
    // runtime is the current one.
    if (previous != &runtime_) return;
    if (w != Screen::Width() || h != Screen::Height()) Screen::SetSize(w, h);
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
    FollowDrawableSize();
}

// SDL reports the display's size once full screen is asked for, but without a window manager to grant it
// (a bare X server) the window keeps its old size, and the picture is drawn for a size it does not have.
// So the window is moved over the display first, and put back where it was when full screen ends.
void Window::SetFullscreen(bool on) {
    Impl& d = *impl_;
    // Besides saving work, this keeps a second request for full screen from overwriting the
    // remembered window size with the display's.
    if (on == IsFullscreen()) return;
    SDL_Rect display;
    if (on) {
        SDL_GetWindowPosition(d.window, &d.windowed.x, &d.windowed.y);
        SDL_GetWindowSize(d.window, &d.windowed.w, &d.windowed.h);
        // SDL returns a negative index on failure; the first display is used then.
        const int index = std::max(SDL_GetWindowDisplayIndex(d.window), 0);
        if (SDL_GetDisplayBounds(index, &display) == 0 && display.w > 0 && display.h > 0) {
            SDL_SetWindowPosition(d.window, display.x, display.y);
            SDL_SetWindowSize(d.window, display.w, display.h);
        }
        SDL_SetWindowFullscreen(d.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen ends first, so the size and position that follow apply to an ordinary
        // window.
        SDL_SetWindowFullscreen(d.window, 0);
        if (d.windowed.w > 0 && d.windowed.h > 0) {
            SDL_SetWindowSize(d.window, d.windowed.w, d.windowed.h);
            SDL_SetWindowPosition(d.window, d.windowed.x, d.windowed.y);
        }
    }
    FollowDrawableSize();
}

// The desktop flag contains the bit of plain full screen too, so either mode counts.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool Window::DebugOverlayShown() const { return impl_->overlay.shown; }
void Window::ShowDebugOverlay(bool on) { impl_->overlay.shown = on; }

void Window::PumpEvents() {
    const auto start = Clock::now();
    // HandleEvent reads ImGui's capture flags, which belong to the current context.
    ImGui::SetCurrentContext(impl_->imgui);
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(&e);
    FollowDrawableSize();
    stats_.eventsMs = MsSince(start);
}

// Rumble and ImGui see the event first, then the switch decides what reaches the game. The capture
// flags date from ImGui's last new frame; they hold back new presses, while releases go by the
// records kept in Impl, so a press the game has seen is ended even if a panel has taken the input
// since.
void Window::HandleEvent(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    Impl& d = *impl_;
    if (d.rumble) d.rumble->HandleEvent(event);
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    InputDriver& driver = runtime_.Service<Input>().Driver();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(d.window, &winW, &winH);
    const float pixelW = static_cast<float>(PixelWidth()), pixelH = static_cast<float>(PixelHeight());
    // SDL gives mouse positions in window units, which are scaled to drawable pixels: at 800 by
    // 600 with a drawable of 1600 by 1200, (100, 50) becomes (200, 100). The max avoids dividing
    // by zero.
    auto toScreen = [&](float x, float y) {
        return ScreenFromWindow(
            {x * pixelW / static_cast<float>(std::max(winW, 1)), y * pixelH / static_cast<float>(std::max(winH, 1))},
            pixelH);
    };
    // Gives an unknown finger the smallest id not in use: with 0 and 1 down, lifting 0 frees it
    // for the next finger. Looking up an unknown finger registers it, so the motion and up cases
    // check the map first.
    auto fingerOf = [&](SDL_FingerID id) {
        auto it = d.fingers.find(id);
        if (it != d.fingers.end()) return it->second;
        int next = 0;
        for (bool taken = true; taken; ++next) {
            taken = false;
            for (auto& [sdl, mine] : d.fingers) taken |= mine == next;
            if (!taken) break;
        }
        d.fingers[id] = next;
        return next;
    };
    // SDL numbers the middle button before the right one, while the driver is given left 0, right
    // 1, middle 2. Other buttons give -1 and are dropped.
    auto buttonOf = [](Uint8 b) {
        return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
    };

    switch (e.type) {
        case SDL_QUIT:
            // Just a flag: the current frame finishes and Run stops at its next loop test.
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::NotifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Releases may not arrive while another window has the focus, so all input is
                    // let go here. Clearing the records as well makes a late up event do nothing.
                    driver.ReleaseAll();
                    std::fill(std::begin(d.keyForwarded), std::end(d.keyForwarded), false);
                    std::fill(std::begin(d.buttonForwarded), std::end(d.buttonForwarded), false);
                    d.fingers.clear();
                    Application::NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::NotifyPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Application::NotifyPause(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    FollowDrawableSize();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            // A held key makes SDL send repeated downs; the game gets the first one.
            if (e.key.repeat) break;
            // F11 and F1 are handled ahead of the capture test, so they work while a panel has the
            // keyboard. They are not marked as forwarded, so the game gets neither their press nor
            // their release.
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
                SetFullscreen(!IsFullscreen());
                break;
            }
            if (e.key.keysym.scancode == SDL_SCANCODE_F1) {
                d.overlay.shown = !d.overlay.shown;
                break;
            }
            Key key = window::KeyFromScancode(e.key.keysym.scancode);
            if (key == Key::None || io.WantCaptureKeyboard) break;
            driver.PressKey(key);
            d.keyForwarded[static_cast<int>(key)] = true;
            break;
        }
        case SDL_KEYUP: {
            Key key = window::KeyFromScancode(e.key.keysym.scancode);
            // A key goes up for the game only when its press went to the game.
            if (key == Key::None || !d.keyForwarded[static_cast<int>(key)]) break;
            driver.ReleaseKey(key);
            d.keyForwarded[static_cast<int>(key)] = false;
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
            // A drag that began in the game goes on over a panel, since a held forwarded button
            // overrides ImGui's capture.
            if (!io.WantCaptureMouse || std::find(std::begin(d.buttonForwarded), std::end(d.buttonForwarded), true) !=
                                            std::end(d.buttonForwarded))
                driver.MoveMouse(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const int b = buttonOf(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || b < 0 || io.WantCaptureMouse) break;
            // Moved first, so the press lands where the click was made and not at the last known
            // position.
            driver.MoveMouse(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            driver.PressMouseButton(b);
            d.buttonForwarded[b] = true;
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const int b = buttonOf(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || b < 0 || !d.buttonForwarded[b]) break;
            driver.MoveMouse(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            driver.ReleaseMouseButton(b);
            d.buttonForwarded[b] = false;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (io.WantCaptureMouse || e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Undoes the reversed sign SDL reports for flipped (natural) scrolling.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            driver.ScrollMouse({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
            if (io.WantCaptureMouse) break;
            // SDL gives finger positions as fractions of the window, so they become window units
            // first: 0.5 of 800 is 400.
            driver.BeginTouch(fingerOf(e.tfinger.fingerId),
                              toScreen(e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH)));
            break;
        case SDL_FINGERMOTION:
            // A finger whose down event was captured by a panel, or that was forgotten on losing
            // focus, has no entry and is ignored.
            if (!d.fingers.count(e.tfinger.fingerId)) break;
            driver.MoveTouch(fingerOf(e.tfinger.fingerId),
                             toScreen(e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH)));
            break;
        case SDL_FINGERUP:
            if (!d.fingers.count(e.tfinger.fingerId)) break;
            driver.EndTouch(fingerOf(e.tfinger.fingerId),
                            toScreen(e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH)));
            d.fingers.erase(e.tfinger.fingerId);
            break;
        default:
            break;
    }
}

void Window::Draw() {
    Impl& d = *impl_;
    SDL_GL_MakeCurrent(d.window, d.gl);
    ImGui::SetCurrentContext(d.imgui);
    // The font atlas is locked between NewFrame and Render, so it is rebuilt here, with the old
    // texture dropped before and the new one uploaded after.
    if (d.fonts.NeedsRebuild()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        d.fonts.Build();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const int w = PixelWidth(), h = PixelHeight();
    auto start = Clock::now();
    // Queued before DrawCameras, which draws the debug list when drawDebugShapes is set.
    if (d.overlay.physicsShapes)
        for (auto* c : runtime_.FindObjectsOfType<Collider>())
            if (c->Enabled())
                DebugDraw::WireBox(c->Bounds().center, c->Bounds().Size(),
                                   c->isTrigger ? Color{1, 0.9f, 0.2f, 1} : Color{0.3f, 1, 0.4f, 1});
    d.scene->drawDebugShapes = d.overlay.DebugShapesShown();
    glViewport(0, 0, w, h);
    // glClear obeys the scissor rectangle and the write masks, so these are reset before it;
    // otherwise parts of the last frame could stay. The stencil has to start at 0, since the UI's
    // masks count up from there.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    d.scene->DrawCameras(RenderRegistry::Of(runtime_), w, h);
    stats_.sceneMs = MsSince(start);

    start = Clock::now();
    const ImGuiIO& io = ImGui::GetIO();
    // UiDrawer divides by this scale, so a missing or zero one becomes 1.
    const Vec2 scale(io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.f,
                     io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.f);
    // The background list is rendered behind ImGui's windows, so panels appear over the game's UI.
    d.ui->Draw(*ImGui::GetBackgroundDrawList(), ui::EventSystem::Of(runtime_), static_cast<float>(h), scale);
    d.ads.Draw(runtime_, io.DisplaySize.x, io.DisplaySize.y);
    d.overlay.Draw(runtime_, stats_);
    ImGui::Render();
    // The UI's stencil callbacks run in here.
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    stats_.uiMs = MsSince(start);

    // Counts ImGui's commands, the stencil callbacks among them, as draw calls.
    int uiCommands = 0;
    if (ImDrawData* data = ImGui::GetDrawData())
        for (int i = 0; i < data->CmdListsCount; ++i) uiCommands += data->CmdLists[i]->CmdBuffer.Size;
    stats_.sceneDrawCalls = d.scene->DrawCalls();
    stats_.drawCalls = d.scene->DrawCalls() + uiCommands;
    stats_.instances = d.scene->Instances();
    // Reads the back buffer, so it has to come before the swap in Frame, after which its content
    // is undefined.
    if (capture_) Capture();
    if (++d.frames % 300 == 0) d.gpu->Sweep();
}

void Window::Frame(double dt) {
    // Events come first, so the step sees the input that has just arrived.
    PumpEvents();
    const auto start = Clock::now();
    impl_->timer->BeginFrame();
    runtime_.Step(dt);
    stats_.phaseMs = impl_->timer->EndFrame();
    // A step of 10 ms with 3 ms of scene and 2 ms of UI counts as 5.
    stats_.stepMs = std::max(0.0, MsSince(start) - stats_.sceneMs - stats_.uiMs);
    const auto present = Clock::now();
    // Where vsync is on, the wait for the display shows up in presentMs.
    SDL_GL_SwapWindow(impl_->window);
    stats_.presentMs = MsSince(present);
}

int Window::Run(const RunOptions& options) {
    int frames = 0;
    auto last = Clock::now();
    while (!closeRequested_ && !Application::IsQuitRequested() && !runtime_.HasQuit()) {
        if (options.stop && options.stop()) break;
        const auto frameStart = Clock::now();
        // Real time is capped at a tenth of a second, so after a two-second stall the game moves
        // 0.1 s and does not leap.
        double dt = options.fixedFrameTime > 0
                        ? options.fixedFrameTime
                        : std::clamp(std::chrono::duration<double>(frameStart - last).count(), 0.0, 0.1);
        // No frame has gone before the first one, and the measured time would be close to zero.
        if (frames == 0 && options.fixedFrameTime <= 0) dt = 1.0 / 60.0;
        last = frameStart;
        // A frame count of zero or less runs until something else stops the loop.
        const bool lastFrame = options.frames > 0 && frames + 1 >= options.frames;
        // Set before Frame, because the capture happens during that frame's drawing.
        if (lastFrame && !options.screenshot.empty()) capture_ = true;
        Frame(dt);
        ++frames;
        if (lastFrame) break;
        if (options.paced) {
            // vsync (where the driver gives it) has waited already; sleeping covers drivers without it.
            const int rate = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
            // The target counts from the frame's start: at 60 per second, a frame that took 5 ms
            // sleeps about 11.7 ms. A late frame does not sleep, and lost time is not made up.
            std::this_thread::sleep_until(
                frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate)));
        }
    }
    int code = 0;
    // Without a captured frame, as when the window is closed before the last one, saving fails and
    // the exit code is 1.
    if (!options.screenshot.empty() && !SaveCapture(options.screenshot)) code = 1;
    Log::Info("Window: stopped after {} frames", frames);
    Application::NotifyQuit();
    return code;
}

void Window::Capture() {
    captureWidth_ = PixelWidth();
    captureHeight_ = PixelHeight();
    // Four bytes per pixel; widened to size_t before multiplying so a large drawable cannot
    // overflow an int.
    pixels_.resize(static_cast<size_t>(captureWidth_) * static_cast<size_t>(captureHeight_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, captureWidth_, captureHeight_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}

// Coordinates start at the bottom left, in the row order OpenGL returned; a point outside the
// capture gives the clear colour. In a capture 800 wide, (3, 2) reads from byte (2 * 800 + 3) * 4
// = 6412.
Color Window::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= captureWidth_ || y >= captureHeight_) return Color::Clear();
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(captureWidth_) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

bool Window::SaveCapture(const std::filesystem::path& file) const {
    if (pixels_.empty()) {
        Log::Error("Window: no frame was captured for '{}'", file.string());
        return false;
    }
    // PNG rows run from the top; the capture's from the bottom. The image is opaque.
    std::vector<uint8_t> rows(pixels_.size());
    const size_t stride = static_cast<size_t>(captureWidth_) * 4;
    // In a capture 600 high, row 599 goes to the image's row 0.
    for (int y = 0; y < captureHeight_; ++y)
        std::copy_n(&pixels_[static_cast<size_t>(captureHeight_ - 1 - y) * stride], stride,
                    &rows[static_cast<size_t>(y) * stride]);
    // Overwrites the alpha bytes at 3, 7, 11 and so on, since blending may have left other values
    // in the buffer.
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    if (file.has_parent_path()) {
        std::error_code ec;
        // An error here is not reported on its own; if the folder is missing, the write below
        // fails and is logged.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), captureWidth_, captureHeight_, 4, rows.data(),
                        static_cast<int>(stride))) {
        Log::Error("Window: the screenshot cannot be written to '{}'", file.string());
        return false;
    }
    Log::Info("Window: screenshot written to '{}' ({}x{})", file.string(), captureWidth_, captureHeight_);
    return true;
}

}  // namespace engine
