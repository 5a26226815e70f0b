// Window input into the engine: keys by scancode, the mouse also as a touch, fingers, focus and
// minimising, input held back while a debug window wants it, closing through the quit path, screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/window/WindowFixture.h"

namespace windowtest {
namespace {

// Stores a value when the application quits, as the game's stores do.
class StoreAtQuit : public Behaviour {
protected:
    // The key is written nowhere else in these tests, so reading 1 back from the database shows
    // that this hook ran.
    void OnApplicationQuit() override { StoredSettings::Current().SetInt("window.closedCleanly", 1); }
};

// Key only queues an SDL event; Input learns of it when Frames runs the window, so a frame stands
// between each send and its check.
TEST_F(WindowTest, KeysArriveByScancodeAndF1AndF11ToggleOverlayAndFullScreenWithoutReachingTheGame) {
    Key(SDL_SCANCODE_SPACE, true);
    Key(SDL_SCANCODE_W, true);
    // One frame, not the default two, because the checks look at the very frame that took the
    // presses in.
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::W));
    Key(SDL_SCANCODE_SPACE, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::W));

    EXPECT_FALSE(window->DebugOverlayShown());
    Key(SDL_SCANCODE_F1, true);
    Frames(1);
    EXPECT_TRUE(window->DebugOverlayShown());
    // No release of F1 has been sent, so a false here means the window kept the key for itself,
    // not that it was let go.
    EXPECT_FALSE(Input::GetKey(Key::F1));

    // F11 toggles full screen, and the screen size follows the window.
    Key(SDL_SCANCODE_F11, true);
    Frames(1);
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_FALSE(Input::GetKey(Key::F11));
    Key(SDL_SCANCODE_F11, false);
    Key(SDL_SCANCODE_F11, true);
    // Leaving full screen can take the window system a while. The loop stops as soon as it has
    // happened and gives up after 100 frames, so a window that stays full screen fails the next
    // check instead of hanging the test.
    for (int i = 0; i < 100 && window->IsFullscreen(); ++i) {
        Frames(1);
        SDL_Delay(5);
    }
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_EQ(Screen::Width(), window->PixelWidth());
    EXPECT_EQ(Screen::Height(), window->PixelHeight());
}

TEST_F(WindowTest, TheLeftMouseButtonIsAlsoATouchAndFingersAreTouches) {
    // The fixture flips y on the way out: 200 from the bottom is sent as 960 - 200 = 760 from the
    // top, and the touch must come back as 200.
    MouseButton({100, 200}, true);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 100.f, 1.f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 200.f, 1.f);
    MouseButton({100, 200}, false);
    Frames(2);
    EXPECT_EQ(Input::TouchCount(), 0);

    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.25 * 540 = 135 across, and 0.75
    // from the top leaves 0.25 * 960 = 240 from the bottom.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;  // from the top
    SDL_PushEvent(&e);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 135.f, 1.f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 240.f, 1.f);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    Frames(2);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(WindowTest, FocusAndMinimisingBecomeTheApplicationsFocusAndPause) {
    // A gets no release event in this test, so only the loss of focus can let it go.
    Key(SDL_SCANCODE_A, true);
    Frames(1);
    ASSERT_TRUE(Input::GetKey(Key::A));
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_FALSE(Input::GetKey(Key::A)) << "held keys are let go with the focus";
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Both events fall in one frame and leave the application focused and paused at once, so
    // neither state may be derived from the other.
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Frames(1);
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_TRUE(Application::IsPaused());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    Frames(1);
    EXPECT_FALSE(Application::IsPaused());
}

TEST_F(WindowTest, TheMouseIsWithheldFromTheGameWhileADebugWindowIsUnderIt) {
    int clicks = 0;
    CoverWithButton(clicks);
    window->ShowDebugOverlay(true);
    const Vec2 overTree(60, 960 - 60);  // inside the object tree window
    // The pointer rests there for three frames first, so the overlay has seen it over its window
    // before the button goes down.
    MouseMove(overTree);
    Frames(3);
    Click(overTree);
    EXPECT_EQ(clicks, 0);
    window->ShowDebugOverlay(false);
    Frames(2);
    // The same point now reaches the button, which shows that the overlay was what stopped the
    // first click.
    Click(overTree);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, ClosingTheWindowRunsTheQuitPathAndTheStoredValueIsInTheDatabase) {
    rt().CreateObject("Store").AddComponent<StoreAtQuit>();
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    RunOptions run;
    run.paced = false;
    EXPECT_EQ(window->Run(run), 0);
    EXPECT_TRUE(window->CloseRequested());
    EXPECT_TRUE(rt().HasQuit());
    // The open store is closed first, so the value below is read from the database file and not
    // from the instance that wrote it.
    StoredSettings::CloseCurrent();
    StoredSettings stored(data.Path() / StoredSettings::DatabaseName);
    EXPECT_EQ(stored.GetInt("window.closedCleanly"), 1);
}

TEST_F(WindowTest, RunWritesAScreenshotOfTheLastFrame) {
    MakeCamera({1, 0.5f, 0, 1});
    // Nothing here creates the shots folder, so the file can only appear if Run makes it.
    const auto file = data.Path() / "shots" / "frame.png";
    RunOptions run;
    run.frames = 3;
    run.paced = false;
    run.screenshot = file;
    EXPECT_EQ(window->Run(run), 0);
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    // A PNG starts with an 8 byte signature, then the header chunk's length and type at 4 bytes
    // each, so the width is at byte 16 and the height at byte 20.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    // Width and height, big-endian, in the header chunk.
    EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 540);
    // 960 is 3 * 256 + 192, stored as the bytes 0, 0, 3, 192.
    EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 960);
    EXPECT_TRUE(Near(Pixel({10, 10}), {1, 0.5f, 0, 1}));
}

TEST_F(WindowTest, TheClipboardIsTheSystemsWhileTheWindowIsOpen) {
    Application::SetClipboard("42 coins");
    char* system = SDL_GetClipboardText();
    EXPECT_STREQ(system, "42 coins");
    // SDL hands out a copy of the text that the caller must free with SDL_free.
    SDL_free(system);
    SDL_SetClipboardText("from the system");
    EXPECT_EQ(Application::Clipboard(), "from the system");
}

}  // namespace
}  // namespace windowtest

// The class is in an unnamed namespace inside windowtest, but its name is still found through
// windowtest::, so it can be registered out here.
ENGINE_REGISTER_TYPE(windowtest::StoreAtQuit, "Tests.Window.StoreAtQuit", engine::Behaviour)
