// An on-screen console that mirrors the engine's log lines, newest first, with an opaque and a transparent
// look, a drag handle, show / hide and copy to the clipboard. It keeps the last 200 lines, and markup in
// a message is shown as written.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace Quenlo::Utils {

class DebugConsole : public engine::Behaviour {
public:
    static constexpr size_t MaxEntries = 200;

    engine::Ref<engine::ui::Image> textBackground;
    engine::Ref<engine::ui::CanvasGroup> textCanvasGroup;
    engine::Ref<engine::ui::Image> sliderBackground;
    engine::Ref<engine::ui::Image> sliderHandle;
    engine::Ref<engine::ui::Text> logText;
    engine::Ref<engine::SceneObject> toggleable;
    engine::Ref<engine::ui::Button> dragButton;
    engine::Ref<engine::ui::Scrollbar> scrollbar;
    engine::Ref<engine::SceneObject> consolePanel;
    float handleAlpha = 0.5f;
    float backgroundsAlpha = 0.f;
    engine::Color logTextTransparentColor = engine::Color::Black();
    engine::Color transparentErrorColor;
    engine::Color transparentWarningColor;
    engine::Color opaqueErrorColor;
    engine::Color opaqueWarningColor;
    bool showPresentation = false;

    std::string transparentErrorStr;
    std::string opaqueErrorStr;
    std::string transparentWarningStr;
    std::string opaqueWarningStr;
    bool isTransparent = false;
    engine::Color logTextOriginalColor;
    bool dragIsActive = false;
    engine::Vec3 dragOffset{0.f};

    // The handler of the log lines; the stack trace is not shown.
    void WriteOnDebug(const std::string& logString, const std::string& stackTrace, engine::LogLevel type);
    void ToggleConsole();
    void Drag();
    void ChangeAlpha();
    void CopyLog();

    engine::Routine ScrollToTop();
    engine::Routine Presentation();

    size_t EntryCount() const { return entries.size(); }
    // Six upper-case hex digits, red, green, blue.
    static std::string HexRGB(const engine::Color& c);

    static void Describe(engine::Schema<DebugConsole>& s);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Entry {
        engine::LogLevel type;
        std::string message;  // already escaped
    };
    void Rebuild();
    static std::string Escape(const std::string& message);

    std::deque<Entry> entries;
    engine::EventToken logToken;
};

}  // namespace Quenlo::Utils
