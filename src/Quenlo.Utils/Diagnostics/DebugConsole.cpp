/*
 * Mirrors the engine's log on a text label. Awake subscribes to the log event; a message then goes
 * through WriteOnDebug, which escapes and stores it, and Rebuild, which writes the whole label
 * anew from the stored entries. Both looks draw on the same entries, so ChangeAlpha flips
 * isTransparent, restyles the widgets and rebuilds. Dragging is split between Drag, which starts
 * it, and Update, which carries it on each frame until it ends.
 */
#include "src/Quenlo.Utils/Diagnostics/DebugConsole.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/services/Application.h"
#include "src/Quenlo.Utils/Components/PointerDrag.h"

namespace Quenlo::Utils {

namespace {
// Follows '<' so the label reads no tag there; it draws as nothing.
constexpr std::string_view kTagBreak = "\xE2\x80\x8B";

int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

void SetAlpha(engine::ui::Image* image, float alpha) {
    if (!image) return;
    image->color.a = alpha;
}
}  // namespace

std::string DebugConsole::HexRGB(const engine::Color& c) {
    return fmt::format("{:02X}{:02X}{:02X}", Channel(c.r), Channel(c.g), Channel(c.b));
}

// A tag inside a message would otherwise mix with the ones Rebuild adds around it. The message
// keeps its own characters and only gains a break after each opening bracket.
std::string DebugConsole::Escape(const std::string& message) {
    std::string out;
    out.reserve(message.size());
    for (char ch : message) {
        out += ch;
        if (ch == '<') out += kTagBreak;
    }
    return out;
}

void DebugConsole::Awake() {
    if (engine::ui::Text* label = logText.Get()) {
        logTextOriginalColor = label->color;
        label->text.clear();
    }
    // The hex strings are worked out once, before the subscription below, so the first line to
    // arrive already has its colours. Later changes to the colour fields do not reach them.
    transparentErrorStr = HexRGB(transparentErrorColor);
    opaqueErrorStr = HexRGB(opaqueErrorColor);
    transparentWarningStr = HexRGB(transparentWarningColor);
    opaqueWarningStr = HexRGB(opaqueWarningColor);
    logToken = engine::Log::OnMessage().Add(
        this, [this](engine::LogLevel level, const std::string& text) { WriteOnDebug(text, {}, level); });
}

// The handler captures this object, so it must not outlive it.
void DebugConsole::OnDestroy() { engine::Log::OnMessage().Remove(logToken); }

void DebugConsole::Start() {
    if (engine::ui::Scrollbar* bar = scrollbar.Get()) bar->SetValue(1.f);
    if (showPresentation) StartRoutine(Presentation());
}

void DebugConsole::WriteOnDebug(const std::string& logString, const std::string&, engine::LogLevel type) {
    // New entries go in at the front and old ones leave at the back, so the 201st message pushes
    // out the first.
    entries.push_front({type, Escape(logString)});
    while (entries.size() > MaxEntries) entries.pop_back();
    Rebuild();
}

void DebugConsole::Rebuild() {
    engine::ui::Text* label = logText.Get();
    if (!label) return;
    const std::string& error = isTransparent ? transparentErrorStr : opaqueErrorStr;
    const std::string& warning = isTransparent ? transparentWarningStr : opaqueWarningStr;
    std::string text;
    for (const Entry& e : entries) {
        switch (e.type) {
            case engine::LogLevel::Error:
                text += "<size=45><b><color=#" + error + ">E:" + e.message + "</color></b></size>\r\n\n";
                break;
            case engine::LogLevel::Warning:
                text += "<b><color=#" + warning + ">W:" + e.message + "</color></b>\r\n\n";
                break;
            // Levels other than Error and Warning get no prefix and take the label's own colour.
            default:
                text += e.message + "\r\n\n";
                break;
        }
    }
    label->text = std::move(text);
}

void DebugConsole::ChangeAlpha() {
    isTransparent = !isTransparent;
    const float handle = isTransparent ? handleAlpha : 1.f;
    const float backgrounds = isTransparent ? backgroundsAlpha : 1.f;
    SetAlpha(sliderHandle.Get(), handle);
    SetAlpha(textBackground.Get(), backgrounds);
    SetAlpha(sliderBackground.Get(), backgrounds);
    if (engine::ui::Text* label = logText.Get())
        label->color = isTransparent ? logTextTransparentColor : logTextOriginalColor;
    // While transparent, the text gives up pointer input so that it can reach what lies beneath
    // the console.
    if (engine::ui::CanvasGroup* group = textCanvasGroup.Get()) {
        group->interactable = !isTransparent;
        group->blocksRaycasts = !isTransparent;
    }
    // Entries are kept apart, so the colours of the new mode apply to every line at once.
    Rebuild();
}

void DebugConsole::Drag() {
    engine::SceneObject* panel = consolePanel.Get();
    if (!panel) return;
    dragOffset = PointerDrag::BeginDrag(panel->GetTransform());
    dragIsActive = true;
}

void DebugConsole::Update() {
    if (!dragIsActive) return;
    engine::SceneObject* panel = consolePanel.Get();
    // A lost panel or a false result from FollowDrag ends the drag; moving the panel again then
    // takes a new call to Drag.
    if (!panel || !PointerDrag::FollowDrag(panel->GetTransform(), dragOffset)) dragIsActive = false;
}

void DebugConsole::ToggleConsole() {
    // ActiveInHierarchy is also false when a parent is hidden, and the toggle then sets this
    // object's own flag to on.
    if (engine::SceneObject* t = toggleable.Get()) t->SetActive(!t->ActiveInHierarchy());
}

void DebugConsole::CopyLog() {
    // What is copied is the label's markup, including the colour tags and the breaks Escape put
    // in.
    if (engine::ui::Text* label = logText.Get()) engine::Application::SetClipboard(label->text);
}

engine::Routine DebugConsole::ScrollToTop() {
    co_await engine::NextFrame{};
    if (engine::ui::Scrollbar* bar = scrollbar.Get()) bar->SetValue(1.f);
}

// Each line goes out through the engine's log and comes back by the subscription, so the demo
// takes the same path as a real message. Lines appear 3, 6, 9, 12, 15, 21 and 26 seconds in. The
// texts mention alpha, drag and copy, but the routine does not trigger those actions.
engine::Routine DebugConsole::Presentation() {
    co_await engine::Seconds{3};
    engine::Log::Info("Testando log comum");
    co_await engine::Seconds{3};
    engine::Log::Warning("Testando warning");
    co_await engine::Seconds{3};
    engine::Log::Error("Testando error");
    co_await engine::Seconds{3};
    engine::Log::Info("Teste do alpha");
    co_await engine::Seconds{3};
    engine::Log::Warning("Teste de drag");
    co_await engine::Seconds{6};
    engine::Log::Info("Teste de cópia");
    co_await engine::Seconds{5};
    engine::Log::Error("Cores amigáveis para daltonicos!!!");
    co_await engine::Seconds{3};
}

void DebugConsole::Describe(engine::Schema<DebugConsole>& s) {
    s.Field("textBackground", &DebugConsole::textBackground)
        .Field("textCanvasGroup", &DebugConsole::textCanvasGroup)
        .Field("sliderBackground", &DebugConsole::sliderBackground)
        .Field("sliderHandle", &DebugConsole::sliderHandle)
        .Field("logText", &DebugConsole::logText)
        .Field("toggleable", &DebugConsole::toggleable)
        .Field("dragButton", &DebugConsole::dragButton)
        .Field("scrollbar", &DebugConsole::scrollbar)
        .Field("consolePanel", &DebugConsole::consolePanel)
        .Field("handleAlpha", &DebugConsole::handleAlpha)
        .Field("backgroundsAlpha", &DebugConsole::backgroundsAlpha)
        .Field("logTextTransparentColor", &DebugConsole::logTextTransparentColor)
        .Field("transparentErrorColor", &DebugConsole::transparentErrorColor)
        .Field("transparentWarningColor", &DebugConsole::transparentWarningColor)
        .Field("opaqueErrorColor", &DebugConsole::opaqueErrorColor)
        .Field("opaqueWarningColor", &DebugConsole::opaqueWarningColor)
        .Field("showPresentation", &DebugConsole::showPresentation);
    s.Method("ToggleConsole", &DebugConsole::ToggleConsole)
        .Method("Drag", &DebugConsole::Drag)
        .Method("ChangeAlpha", &DebugConsole::ChangeAlpha)
        .Method("CopyLog", &DebugConsole::CopyLog);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::DebugConsole, "Quenlo.Utils.DebugConsole", engine::Behaviour)
