// Cursor helpers: CursorChanger shows the "PointingHand" entry while a target is hovered, and
// CursorChangerTarget reports pointer enter, exit, click and disable of UI elements and scene objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/render/Texture.h"
#include "engine/ui/PointerEvents.h"

namespace Quenlo::Inputs {

class CursorChanger : public engine::Behaviour {
public:
    // A cursor image and the name ChangeTo finds it by; the comparison is exact, case included.
    struct CursorEntry {
        std::string Name;
        engine::Ref<engine::Texture> Texture;
        static void Describe(engine::Schema<CursorEntry>& s);
    };

    std::vector<CursorEntry> cursorEntries;
    // Logs each change to a named cursor; the return to the default is not logged.
    bool debugChanges = false;
    engine::CursorMode cursorMode = engine::CursorMode::ForceSoftware;

    static void Describe(engine::Schema<CursorChanger>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleHoverButtonStart();
    void HandleHoverButtonStop();
    void HandleHoldModule(bool value);
    void HandleLevelStart();
    void HandleLevelEnd();
    void HandleRotationStart();
    void HandleRotationStop();
    void Resolve();
    void ChangeTo(const std::string& name);

    // The hand is shown while at least one of these two flags is set.
    bool isHoveringButton = false;
    bool isHoldingModule = false;
};

class CursorChangerTarget : public engine::Behaviour,
                            public engine::ui::IPointerEnterHandler,
                            public engine::ui::IPointerExitHandler {
public:
    // These events are static, so a listener subscribes once for all targets and is not told which
    // one raised the event.
    static inline engine::Event<> OnMouseEnterAction;
    static inline engine::Event<> OnMouseExitAction;
    static inline engine::Event<> OnClickButton;
    static inline engine::Event<> OnDisableAction;

    // Read only in Awake, so a later change neither adds nor removes the click listener.
    bool changeCursorAfterClick = true;
    // Read at each disable, so it can be changed at any time.
    bool changeCursorOnDisable = true;

    void OnPointerEnter(engine::ui::PointerEventData&) override;
    void OnPointerExit(engine::ui::PointerEventData&) override;

    static void Describe(engine::Schema<CursorChangerTarget>& s);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void RaiseClick() { OnClickButton.Invoke(); }

    // Set in Awake and not updated if a RectTransform is added later.
    bool isUiElement_ = false;
    // The last raycast result, kept so that Update can notice a change; it stays false for UI
    // elements.
    bool mouseOver_ = false;
};

}  // namespace Quenlo::Inputs
