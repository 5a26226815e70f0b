// The base of the controls: interactable, colour transitions on a target graphic (normal, highlighted,
// pressed, disabled), and the pointer state they follow. A control is interactable when its own switch is
// on, it is active and enabled, and its canvas groups allow interaction.
//
// Registered types: "UI.Selectable".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;

    static void Describe(Schema<ColorBlock>& s) {
        s.Field("normalColor", &ColorBlock::normalColor)
            .Field("highlightedColor", &ColorBlock::highlightedColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("disabledColor", &ColorBlock::disabledColor)
            .Field("colorMultiplier", &ColorBlock::colorMultiplier);
    }
};

enum class Transition { None, ColorTint };

inline EnumNames<Transition> DescribeEnum(Transition) {
    return {{Transition::None, "None"}, {Transition::ColorTint, "ColorTint"}};
}

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic on the same object when none is set

    static void Describe(Schema<Selectable>& s);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    SelectionState CurrentState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPressed() const { return pressed_; }

    // Applies the state's colour to the target graphic (the UI does this every frame).
    void UpdateTransition();

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    // The camera that sees this control's canvas (none for overlays).
    const Camera* EventCameraOf() const;
    RectTransform& OwnRect() const;

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pressed_ = false;
};

}  // namespace engine::ui
