// A runtime with a window open over it (540 x 960 pixels), frames that keep their image for pixel reads,
// and SDL events sent the way the system would send them. Without a display the tests are skipped, except
// under CI, where they fail: CI runs them on a virtual display.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/services/Application.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"

namespace windowtest {

using namespace engine;

class WindowTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        Application::Reset();
        std::string why;
        window = Window::Open(rt(), WindowOptions{}, why);
        // A virtual display just started on a loaded machine may refuse its first client for a moment.
        for (int tries = 0; !window && std::getenv("DISPLAY") && tries < 20; ++tries) {
            SDL_Delay(100);
            window = Window::Open(rt(), WindowOptions{}, why);
        }
        if (!window) {
            if (std::getenv("CI")) FAIL() << "no window under CI: " << why;
            GTEST_SKIP() << why;
        }
        window->SetCaptureFrames(true);
    }
    void TearDown() override {
        window.reset();
        Application::Reset();
    }

    void Frames(int n = 2) {
        for (int i = 0; i < n; ++i) window->Frame(1.0 / 60.0);
    }

    // A screen point (origin bottom left) in window coordinates (origin top left).
    int WindowX(Vec2 screen) const { return static_cast<int>(screen.x); }
    int WindowY(Vec2 screen) const { return window->PixelHeight() - static_cast<int>(screen.y); }

    // The system pointer is moved too, or its own motion events would put the mouse back where it is.
    void WarpPointer(Vec2 screen) {
        SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), WindowX(screen), WindowY(screen));
    }
    void MouseButton(Vec2 screen, bool down) {
        WarpPointer(screen);
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = WindowX(screen);
        e.button.y = WindowY(screen);
        SDL_PushEvent(&e);
    }
    void MouseMove(Vec2 screen) {
        WarpPointer(screen);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = WindowX(screen);
        e.motion.y = WindowY(screen);
        SDL_PushEvent(&e);
    }
    void Click(Vec2 screen) {
        MouseButton(screen, true);
        MouseButton(screen, false);
        Frames(4);
    }
    void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&e);
    }

    // A camera at the origin looking along +z over a solid background.
    Camera& MakeCamera(Color background = {0, 0, 1, 1}) {
        auto& o = rt().CreateObject("Main Camera");
        o.SetTag("MainCamera");
        auto* c = o.AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = background;
        return *c;
    }
    Material* MakeMaterial(Color color, int queue = 2000) {
        auto* m = rt().CreateAsset<Material>("Test");
        m->SetColor("_Color", color);
        m->renderQueue = queue;
        return m;
    }
    SceneObject& MakeMesh(const std::string& name, PrimitiveShape shape, Vec3 position, Material* material) {
        auto& o = rt().CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<MeshFilter>()->sharedMesh.Reset(Mesh::CreatePrimitive(shape));
        o.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return o;
    }

    // A button of that colour over the whole screen on an overlay canvas; each click adds one to `clicks`.
    ui::Button& CoverWithButton(int& clicks, Color color = {0, 1, 0, 1}) {
        auto* canvas = rt().CreateObject("Canvas").AddComponent<ui::Canvas>();
        auto& o = rt().CreateObject("Everywhere", &canvas->GetTransform());
        auto* rect = o.AddComponent<ui::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        auto* image = o.AddComponent<ui::Image>();
        image->color = color;
        auto* button = o.AddComponent<ui::Button>();
        button->targetGraphic.Reset(image);
        Keep(button->onClick.AddListener([&clicks] { ++clicks; }));
        return *button;
    }

    // A 4 x 4 image, red on the left half and blue on the right, written to the data folder.
    Texture* MakeTwoColourTexture() {
        unsigned char rgba[4 * 4 * 4];
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                unsigned char* p = &rgba[(y * 4 + x) * 4];
                p[0] = x < 2 ? 255 : 0;
                p[1] = 0;
                p[2] = x < 2 ? 0 : 255;
                p[3] = 255;
            }
        const auto file = data.Path() / "two.png";
        stbi_write_png(file.string().c_str(), 4, 4, 4, rgba, 16);
        auto* t = rt().CreateAsset<Texture>("Two");
        t->path = file.string();
        return t;
    }

    Color Pixel(Vec2 screen) const { return window->PixelAt(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
    static bool Near(const Color& a, const Color& b, float eps = 0.08f) {
        return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps;
    }

    std::unique_ptr<Window> window;
};

}  // namespace windowtest

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine
