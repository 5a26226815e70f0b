// Diagnostics: the frame-rate meters over scripted frame times, the on-screen console and the debug panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/Application.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Utils/Diagnostics/DebugCanvas.h"
#include "src/Quenlo.Utils/Diagnostics/DebugConsole.h"
#include "src/Quenlo.Utils/Diagnostics/FPSCounter.h"
#include "src/Quenlo.Utils/Diagnostics/FPSDisplay.h"
#include "src/Quenlo.Utils/Diagnostics/QenLogging.h"

using engine::SceneObject;
using Quenlo::Utils::FPS::FPSCounter;

namespace {

// Shared base for the meter, logging and panel tests, and for ConsoleTest below. The constructor
// creates the scene first because Counter() and several tests dereference ActiveScene() without
// checking it.
class DiagnosticsTest : public engine::testing::RuntimeTest {
protected:
    DiagnosticsTest() { rt().CreateScene("Main"); }

    // Each call makes a new object to carry the text, so two labels never share one even when a
    // test asks for the same name twice.
    engine::ui::Text& Label(const std::string& name) {
        SceneObject& o = rt().CreateObject(name);
        return *o.AddComponent<engine::ui::Text>();
    }

    FPSCounter& Counter() {
        // The object is created dormant so that the label and the flag are in place before
        // BringToLife starts the component. Adding the meter to a live object would run its
        // start-up with those fields still unset.
        SceneObject& o = rt().CreateDormantObject("FPS", nullptr, *rt().ActiveScene());
        o.AddComponent<engine::ui::Canvas>();
        auto* c = o.AddComponent<FPSCounter>();
        c->dontDestroyOnLoad = false;
        // The assignment inside the call also stores the label in the fixture, which is how the
        // tests read the text the meter writes.
        c->uiText.Reset(label = &Label("FPS label"));
        rt().BringToLife(o);
        return *c;
    }

    // Frames until the scaled clock has passed the meter's first second.
    void WarmUp() {
        while (engine::Time::TimeSinceStart() < 1.05f) rt().Step(1.0 / 60.0);
    }
    // Starts a new sample window, as a scene change does.
    void NewScene(const std::string& name) { rt().SetActiveScene(rt().CreateScene(name)); }

    engine::ui::Text* label = nullptr;
};

TEST_F(DiagnosticsTest, TheMeterShowsNothingButTheVersionDuringItsFirstSecond) {
    FPSCounter& c = Counter();
    // 0.9 s at 60 frames a second is 54 frames, all inside the first second, so no frame time is
    // sampled and the current figure stays at zero.
    rt().StepSeconds(0.9, 1.0 / 60.0);
    // The two leading line breaks are the empty FPS and AVG lines, so the version keeps its place
    // on the third line before there are figures to show.
    EXPECT_EQ(label->text, "\n\nV " + std::string(engine::Application::Version()));
    EXPECT_TRUE(c.allFrameTimes.empty());
    EXPECT_EQ(FPSCounter::CurrentFPS(), 0.f);
    EXPECT_NE(c.canvas.Get(), nullptr);
}

TEST_F(DiagnosticsTest, TheCurrentFigureRefreshesEveryQuarterSecondAndTheAverageCoversTheWindow) {
    FPSCounter& c = Counter();
    WarmUp();
    rt().Step(0.3);  // a refresh: more than 0.25 s since the last one
    EXPECT_NEAR(FPSCounter::CurrentFPS(), 1 / 0.3, 1e-3);

    // The scene change empties the sample list but leaves the current figure and its refresh timer
    // running, which the checks below depend on.
    NewScene("Second");
    EXPECT_TRUE(c.allFrameTimes.empty()) << "a scene change restarts the samples";
    rt().Step(1.0 / 30.0);
    rt().Step(1.0 / 30.0);
    rt().Step(1.0 / 10.0);
    // The average is the mean of the per-frame rates, not frames divided by time. Here that gives
    // 70 / 3 = 23.3, while 3 frames over 0.167 s would give 18.
    EXPECT_NEAR(FPSCounter::AverageFPS(), (30 + 30 + 10) / 3.0, 1e-3);
    // The three frames add up to 1/30 + 1/30 + 1/10 = 0.167 s, so the figure from the 0.3 s frame
    // is still the one displayed, padded to two digits as 03.3.
    EXPECT_NEAR(FPSCounter::CurrentFPS(), 1 / 0.3, 1e-3) << "less than 0.25 s since the refresh";
    EXPECT_NE(label->text.find("FPS: 03.3\nAVG: 23.3\nV "), std::string::npos) << label->text;

    // 0.167 + 0.125 = 0.292 s passes the quarter second, and the refresh shows the rate of this
    // latest frame, 1 / 0.125 = 8.
    rt().Step(1.0 / 8.0);  // 0.29 s since the refresh
    EXPECT_NE(label->text.find("FPS: 08.0\n"), std::string::npos) << label->text;
    // Ten frames last 0.33 s, so at least one refresh falls among them and replaces the 8.
    rt().StepFrames(10, 1.0 / 30.0);
    EXPECT_NE(label->text.find("FPS: 30.0\n"), std::string::npos) << label->text;

    // Lowering the limit while samples are held must drop as many old ones as needed on the next
    // frame, not just one. The two newest remain, 1/30 s and 1/10 s, and (30 + 10) / 2 = 20.
    c.limitForAverage = 2;
    rt().Step(1.0 / 10.0);
    EXPECT_EQ(c.allFrameTimes.size(), 2u);
    EXPECT_NEAR(FPSCounter::AverageFPS(), 20.0, 1e-3);
}

TEST_F(DiagnosticsTest, StoppingFreezesTheFiguresAndTheLabelKeepsThem) {
    Counter();
    WarmUp();
    // Clears the 60 frames-a-second samples of the warm-up, so the average below comes from the 30
    // frames-a-second steps alone.
    NewScene("Second");
    rt().StepFrames(20, 1.0 / 30.0);
    const std::string shown = label->text;
    FPSCounter::Stop();
    EXPECT_TRUE(FPSCounter::IsStopped());
    // These frames last two seconds, many refresh intervals, so a meter that was still running
    // would have rewritten the label.
    rt().StepFrames(20, 1.0 / 10.0);
    EXPECT_EQ(label->text, shown);
    EXPECT_NEAR(FPSCounter::AverageFPS(), 30.0, 0.5);
    FPSCounter::Continue();
    // With all samples still held, twenty at 30 and twenty at 10 average 20. A shorter window
    // would hold more of the slow frames and lie lower still, so the bound of 25 holds either way.
    rt().StepFrames(20, 1.0 / 10.0);
    EXPECT_LT(FPSCounter::AverageFPS(), 25.0);
}

TEST_F(DiagnosticsTest, ToggleFlipsEachChildOfTheMeter) {
    FPSCounter& c = Counter();
    SceneObject& a = rt().CreateObject("A", &c.GetTransform());
    SceneObject& b = rt().CreateObject("B", &c.GetTransform());
    // One child starts active and the other inactive, which tells flipping each child apart from
    // setting them all to one common state.
    b.SetActive(false);
    FPSCounter::Toggle();
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
}

TEST_F(DiagnosticsTest, TheOldDisplayWritesItsOwnLabelsAndItsMeanIsCountOverSum) {
    SceneObject& o = rt().CreateDormantObject("Old FPS", nullptr, *rt().ActiveScene());
    auto* d = o.AddComponent<Quenlo::Kilnworth::DebugOptions::FPSDisplay>();
    d->fpsValue.Reset(&Label("fps"));
    d->averageValue.Reset(&Label("avg"));
    rt().BringToLife(o);
    WarmUp();
    rt().Step(0.3);
    rt().Step(1.0 / 30.0);
    // The 0.3 s frame set this figure, and the 1/30 s frame after it came too soon for another
    // refresh.
    EXPECT_EQ(d->fpsValue->text, "03.3");
    // The mean depends on how many warm-up frames were sampled, so only the width is checked: two
    // digits, a separator and one decimal.
    EXPECT_EQ(d->averageValue->text.size(), 4u);
    // The arguments are frame times in seconds: 2 samples / (2 + 2) s = 0.5 frames a second.
    // FPSCounter averages the rates instead, so the two meters can disagree on uneven frames.
    EXPECT_FLOAT_EQ(Quenlo::Kilnworth::DebugOptions::FPSDisplay::GetMean({2.f, 2.f}), 0.5f);
    // An empty list gives zero rather than a division of zero by zero.
    EXPECT_FLOAT_EQ(Quenlo::Kilnworth::DebugOptions::FPSDisplay::GetMean({}), 0.f);
}

// Builds a console under a draggable panel on a canvas. The tests then write through engine::Log
// and read the result back from the text component.
class ConsoleTest : public DiagnosticsTest {
protected:
    ConsoleTest() {
        SceneObject& root = rt().CreateObject("Console canvas");
        root.AddComponent<engine::ui::Canvas>();
        panel = &rt().CreateObject("Panel", &root.GetTransform());
        engine::ui::RequireRectTransform(*panel);
        // Dormant until every reference and colour is set, since the console turns its colours
        // into the hex strings used in the markup.
        SceneObject& o = rt().CreateDormantObject("Console", &panel->GetTransform(), *rt().ActiveScene());
        console = o.AddComponent<Quenlo::Utils::DebugConsole>();
        text = o.AddComponent<engine::ui::Text>();
        // An unusual colour, so that its return after the transparent mode can't be mistaken for a
        // default.
        text->color = engine::Color{0.2f, 0.4f, 0.6f, 1.f};
        // The first logged lines replace this text; the exact comparison in the markup test would
        // fail if it stayed.
        text->text = "authored";
        console->logText.Reset(text);
        console->consolePanel.Reset(panel);
        console->opaqueErrorColor = {1, 0, 0, 1};
        console->transparentErrorColor = {1, 0.5f, 0, 1};
        console->opaqueWarningColor = {1, 1, 0, 1};
        console->transparentWarningColor = {0, 0, 1, 1};
        background = rt().CreateObject("Background").AddComponent<engine::ui::Image>();
        console->textBackground.Reset(background);
        group = o.AddComponent<engine::ui::CanvasGroup>();
        console->textCanvasGroup.Reset(group);
        rt().BringToLife(o);
    }

    SceneObject* panel = nullptr;
    Quenlo::Utils::DebugConsole* console = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
};

TEST_F(ConsoleTest, LinesArePrependedWithTheirTypesMarkupAndTheModesColours) {
    EXPECT_EQ(console->opaqueErrorStr, "FF0000");
    // The green channel is 0.5 x 255 = 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(console->transparentErrorStr, "FF8000");
    engine::Log::Info("plain");
    engine::Log::Warning("careful");
    engine::Log::Error("broken");
    // Newest first. Errors get a size, bold and a colour, warnings lose the size, and plain
    // messages have no markup. Each entry ends with a carriage return and two line feeds.
    EXPECT_EQ(text->text,
              "<size=45><b><color=#FF0000>E:broken</color></b></size>\r\n\n"
              "<b><color=#FFFF00>W:careful</color></b>\r\n\n"
              "plain\r\n\n");

    // Switching the mode rebuilds the lines already shown, so the same three entries come back
    // with the other pair of colours.
    console->ChangeAlpha();
    EXPECT_TRUE(console->isTransparent);
    EXPECT_EQ(text->text,
              "<size=45><b><color=#FF8000>E:broken</color></b></size>\r\n\n"
              "<b><color=#0000FF>W:careful</color></b>\r\n\n"
              "plain\r\n\n");
    EXPECT_EQ(text->color, engine::Color::Black());
    EXPECT_FLOAT_EQ(background->color.a, 0.f);
    EXPECT_FALSE(group->interactable || group->blocksRaycasts);

    engine::Log::Error("while transparent");
    console->ChangeAlpha();
    // Searching backwards from position 0 can only match at the start, so this is a starts-with
    // test on the newest line.
    EXPECT_EQ(text->text.rfind("<size=45><b><color=#FF0000>E:while transparent", 0), 0u)
        << "back to opaque, the error takes the opaque colour";
    EXPECT_EQ(text->color, (engine::Color{0.2f, 0.4f, 0.6f, 1.f}));
    EXPECT_FLOAT_EQ(background->color.a, 1.f);
    EXPECT_TRUE(group->interactable && group->blocksRaycasts);
}

TEST_F(ConsoleTest, MarkupInAMessageIsShownAsWrittenAndOnlyTheLast200LinesAreKept) {
    engine::Log::Info("<b>not bold</b> <color=#00FF00>green?</color>");
    // A single run means the tags inside the message did not split the text into differently
    // styled pieces.
    ASSERT_EQ(text->Runs().size(), 1u);
    EXPECT_FALSE(text->Runs()[0].bold);
    // The first "bold" must be the one inside "not bold", four characters in. If the text were
    // missing, both searches would fail, and the added 4 would still make the comparison fail.
    EXPECT_EQ(text->PlainText().find("bold"), text->PlainText().find("not bold") + 4);

    for (int i = 0; i < 250; ++i) engine::Log::Info("line {}", i);
    EXPECT_EQ(console->EntryCount(), 200u);
    EXPECT_EQ(text->text.rfind("line 249\r\n\n", 0), 0u);
    EXPECT_NE(text->text.find("line 50\r\n\n"), std::string::npos);
    EXPECT_EQ(text->text.find("line 49\r\n\n"), std::string::npos);
}

TEST_F(ConsoleTest, TheConsoleCopiesTogglesAndIsDraggedByThePointer) {
    engine::Log::Info("copied");
    console->CopyLog();
    EXPECT_EQ(engine::Application::Clipboard(), text->text);

    SceneObject& part = rt().CreateObject("Part");
    console->toggleable.Reset(&part);
    console->ToggleConsole();
    EXPECT_FALSE(part.ActiveSelf());
    console->ToggleConsole();
    EXPECT_TRUE(part.ActiveSelf());

    auto& input = engine::Input::Current();
    panel->GetTransform().SetPosition({100, 200, 5});
    input.Driver().MoveMouse({110, 190});
    input.Driver().PressMouseButton(0);
    // The press has to be taken in by a frame before Drag() reads the pointer.
    rt().Step(1.0 / 60);
    console->Drag();
    // The offset is the panel position minus the pointer: 100 - 110 = -10 and 200 - 190 = 10. Its
    // zero depth leaves the panel's own z alone.
    EXPECT_EQ(console->dragOffset, engine::Vec3(-10, 10, 0));
    input.Driver().MoveMouse({300, 300});
    rt().Step(1.0 / 60);
    // Drag() was called once; the console follows by itself while the button is held. 300 - 10 =
    // 290, 300 + 10 = 310, and z stays 5.
    EXPECT_EQ(panel->GetTransform().Position(), engine::Vec3(290, 310, 5));
    input.Driver().ReleaseMouseButton(0);
    // The release gets its own frame, so the drag is over before the pointer jumps to the corner.
    rt().Step(1.0 / 60);
    input.Driver().MoveMouse({0, 0});
    rt().Step(1.0 / 60);
    EXPECT_FALSE(console->dragIsActive);
    EXPECT_EQ(panel->GetTransform().Position(), engine::Vec3(290, 310, 5));
}

TEST_F(ConsoleTest, ThePresentationRunsItsScriptedLines) {
    SceneObject& o = rt().CreateDormantObject("Demo", nullptr, *rt().ActiveScene());
    // This console has no text, panel or colours assigned, so the script has to run with those
    // references empty.
    auto* demo = o.AddComponent<Quenlo::Utils::DebugConsole>();
    demo->showPresentation = true;
    rt().BringToLife(o);
    // Eight seconds lie after the warning but before the alpha line; the 22 that follow bring the
    // total to 30, by which time the later lines have been logged.
    rt().StepSeconds(8.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Testando warning"));
    EXPECT_FALSE(log.Contains("Teste do alpha"));
    rt().StepSeconds(22.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cores amigáveis para daltonicos!!!"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Teste de cópia"));
}

TEST_F(DiagnosticsTest, TheDebugPanelStartsHiddenAndItsButtonsToggleReloadAndClear) {
    namespace fs = std::filesystem;
    const fs::path root = data.Path() / "content";
    fs::create_directories(root / "scenes");
    // Boot is listed first and the test starts in Market, so the game reset is visible as a change
    // of scene. Each temporary stream closes at the end of its statement, which puts the files on
    // disk before LoadContent reads them.
    std::ofstream(root / "scenes.json") << R"({"scenes": ["Boot", "Market"]})";
    std::ofstream(root / "scenes" / "Boot.json") << R"({"objects": [{"id": "boot"}]})";
    std::ofstream(root / "scenes" / "Market.json") << R"({"objects": [{"id": "market"}]})";
    ASSERT_TRUE(rt().Service<engine::AssetDatabase>().LoadContent(root));
    rt().Service<engine::SceneLoader>().LoadScene("Market");
    rt().Step(1.0 / 60);

    SceneObject& o = rt().CreateDormantObject("Debug", nullptr, *rt().ActiveScene());
    auto* canvas = o.AddComponent<Quenlo::Utils::DebugCanvas>();
    // The panel has to outlive the load caused by resetGame, because resetScene is pressed on it
    // afterwards.
    canvas->dontDestroyOnLoad = true;
    // The buttons sit on the panel, so they are kept across loads with it.
    auto button = [&](const char* name) {
        return rt()
            .CreateDormantObject(name, &o.GetTransform(), *rt().ActiveScene())
            .AddComponent<engine::ui::Button>();
    };
    canvas->togglePanel.Reset(button("toggle"));
    canvas->resetGame.Reset(button("game"));
    canvas->resetScene.Reset(button("scene"));
    canvas->clearPrefs.Reset(button("prefs"));
    SceneObject& fps = rt().CreateObject("fps panel");
    canvas->fpsPanel.Reset(&fps);
    canvas->platform.Reset(&Label("platform"));
    canvas->versionNumber.Reset(&Label("version"));
    rt().BringToLife(o);
    rt().Step(1.0 / 60);
    EXPECT_FALSE(o.ActiveSelf()) << "hidden after its first frame";

    o.SetActive(true);  // shown, as the debug gesture would
    canvas->Setup();
    canvas->Setup();  // run-time listeners are replaced, not added again
    EXPECT_EQ(canvas->togglePanel->onClick.ListenerCount(), 1u);
    EXPECT_EQ(canvas->versionNumber->text, "v" + std::string(engine::Application::Version()));
    EXPECT_EQ(canvas->platform->text, engine::Application::OperatingSystem());

    canvas->togglePanel->Press();
    EXPECT_FALSE(fps.ActiveSelf());

    engine::StoredSettings::Current().SetInt("kept?", 3);
    canvas->clearPrefs->Press();
    EXPECT_FALSE(engine::StoredSettings::Current().HasKey("kept?"));

    canvas->resetGame->Press();
    rt().Step(1.0 / 60);
    EXPECT_EQ(rt().ActiveScene()->Name(), "Boot");
    // Reloads the active scene, so the name stays Boot and the object from its file is there once
    // the load is done.
    canvas->resetScene->Press();
    rt().Step(1.0 / 60);
    EXPECT_EQ(rt().ActiveScene()->Name(), "Boot");
    EXPECT_NE(rt().FindObjectByName("boot"), nullptr);
}

TEST_F(DiagnosticsTest, TheLoggingSettingsAreLoadedByResourcePathAndItsOperationsDoNothing) {
    // Without a registered asset the lookup gives null instead of making a default object. That
    // null is not remembered, since the same call succeeds once the document is added.
    EXPECT_EQ(Quenlo::Utils::QenLogging::Instance(), nullptr);
    auto& db = rt().Service<engine::AssetDatabase>();
    db.AddAssetDocument(R"({"id": "logging", "type": "Quenlo.Utils.QenLogging", "fields": {"showLogs": false}})",
                        "resources/Quenlo/QenLogging.json", "Quenlo/QenLogging");
    ASSERT_NE(Quenlo::Utils::QenLogging::Instance(), nullptr);
    EXPECT_FALSE(Quenlo::Utils::QenLogging::ShowLogs());
    Quenlo::Utils::QenLogging::SetShowLogs(true);
    EXPECT_TRUE(Quenlo::Utils::QenLogging::ShowLogs());
    // Empties the captured lines, so that any line found afterwards could only come from the Log
    // call. It writes nothing even though ShowLogs is now true.
    log.Clear();
    Quenlo::Utils::QenLogging::Log("nothing");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
