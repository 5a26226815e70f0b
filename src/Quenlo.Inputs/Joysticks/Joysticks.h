// On-screen UI joysticks driven by the UI's pointer events over their rectangle: a fixed one, one that
// appears under the finger, one that follows the finger past a threshold, and one switchable between them;
// and JoystickInputManager, a class-wide access point to one of them.
#pragma once

#include "engine/cameras/Camera.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Quenlo::Inputs {

// Besides zeroing the unused component, a single axis makes snapping ignore the angle and use the
// sign alone.
enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };
// Read by VariableJoystick only; the other classes have their behaviour built in.
enum class JoystickType { Fixed = 0, Floating = 1, Dynamic = 2 };
engine::EnumNames<AxisOptions> DescribeEnum(AxisOptions);
engine::EnumNames<JoystickType> DescribeEnum(JoystickType);

// Shared pointer handling for the joysticks. Subclasses adapt it by overriding Begin, the press
// and release handlers, and HandleInput, and each override here calls its base version to keep the
// input and events working.
class BaseJoystick : public engine::Behaviour,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IPointerUpHandler {
public:
    // Raised once the press has set the input. The first touch raises down, up, down, so listeners
    // must tolerate the extra pair.
    engine::Event<> OnPointerDownEvent;
    engine::Event<> OnPointerUpEvent;

    // Scales only the knob's travel, not the reported input: 1 lets the knob's position reach the
    // rim, 0.5 stops it halfway.
    float handleRange = 1.f;
    // Fraction of the radius. It also serves as working state: it drops to 0 while the finger is
    // past the rim.
    float deadZone = 0.f;
    Quenlo::Inputs::AxisOptions axisOptions = Quenlo::Inputs::AxisOptions::Both;
    // Makes Horizontal return only -1, 0 or 1; snapY does the same for Vertical.
    bool snapX = false;
    bool snapY = false;
    bool hideJoystick = false;
    // Its size defines the radius and its position the centre, so drags have no effect without it.
    // The handle may be missing; then only the knob's drawing is skipped.
    engine::Ref<engine::ui::RectTransform> background;
    engine::Ref<engine::ui::RectTransform> handle;
    engine::Vec2 startingCenter{0.5f, 0.5f};

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float v);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float v);
    Quenlo::Inputs::AxisOptions AxisOptions() const { return axisOptions; }
    void SetAxisOptions(Quenlo::Inputs::AxisOptions v) { axisOptions = v; }
    bool SnapX() const { return snapX; }
    void SetSnapX(bool v) { snapX = v; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool v) { snapY = v; }
    bool HideJoystick() const { return hideJoystick; }
    void SetHideJoystick(bool v) { hideJoystick = v; }

    // Computed from the stored input at each call, so a changed snap setting shows at once.
    float Horizontal() const;
    float Vertical() const;
    engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }

    void OnPointerDown(engine::ui::PointerEventData& pointer) override;
    // Final, so the order of measuring, filtering and knob placement holds for each variant;
    // HandleInput is the hook inside it.
    void OnDrag(engine::ui::PointerEventData& pointer) final;
    void OnPointerUp(engine::ui::PointerEventData& pointer) override;

    void Enable();
    void Disable();

    static void Describe(engine::Schema<BaseJoystick>& s);

protected:
    void Start() override { Begin(); }
    virtual void Begin();
    // Called after the axis filter and before the knob moves. The magnitude is in radii, while the
    // radius is in the background's own units without the canvas scale. Overrides change the
    // result by writing the input field.
    virtual void HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius);
    engine::Vec2 ScreenPointToAnchoredPosition(engine::Vec2 screen) const;
    // Places the background under the pointer and shows it unless the joystick is hidden.
    void PlaceBackgroundAt(engine::Vec2 screen);
    void SetBackgroundShown(bool shown);

    float initialDeadzone = 0.f;
    engine::Ref<engine::ui::RectTransform> baseRect;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::Camera> cam;
    // In radii, with a length of at most 1 after the base HandleInput, apart from rounding.
    engine::Vec2 input{0.f};
    // Never cleared again, so the extra press and release happen once per object, not once per
    // activation.
    bool hasFirstTouch = false;
    // Shared by the x and y divisors, so a background flat on both axes is reported once.
    bool reportedBadRadius = false;

private:
    float SnapFloat(float value, bool horizontal) const;
};

// Adds nothing to the base: the background stays where it was laid out.
class FixedJoystick : public BaseJoystick {
public:
    static void Describe(engine::Schema<FixedJoystick>&) {}
};

class FloatingJoystick : public BaseJoystick {
public:
    void OnPointerDown(engine::ui::PointerEventData& pointer) override;
    void OnPointerUp(engine::ui::PointerEventData& pointer) override;
    static void Describe(engine::Schema<FloatingJoystick>&) {}

protected:
    void Begin() override;
};

class DynamicJoystick : public BaseJoystick {
public:
    // In radii. At 1 the background starts to follow when the finger crosses the rim; at 0.5 it
    // already follows halfway out.
    float moveThreshold = 1.f;
    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float v);

    void OnPointerDown(engine::ui::PointerEventData& pointer) override;
    void OnPointerUp(engine::ui::PointerEventData& pointer) override;
    static void Describe(engine::Schema<DynamicJoystick>& s);

protected:
    void Begin() override;
    void HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius) override;
};

class VariableJoystick : public BaseJoystick {
public:
    float moveThreshold = 1.f;
    JoystickType joystickType = JoystickType::Fixed;
    // Anchored position that Fixed mode restores after a floating mode has moved the background.
    engine::Vec2 fixedPosition{0.f};

    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float v);
    void SetMode(JoystickType type);

    void OnPointerDown(engine::ui::PointerEventData& pointer) override;
    void OnPointerUp(engine::ui::PointerEventData& pointer) override;
    static void Describe(engine::Schema<VariableJoystick>& s);

protected:
    void Begin() override;
    void HandleInput(float magnitude, engine::Vec2 normalised, engine::Vec2 radius) override;
};

class JoystickInputManager : public engine::Behaviour {
public:
    // Static, so listeners can subscribe before a manager exists and need not know which joystick
    // is in use.
    static inline engine::Event<> OnPointerDownEvent;
    static inline engine::Event<> OnPointerUpEvent;

    static JoystickInputManager* Instance() { return instance.Get(); }
    static bool HasInput();
    static engine::Vec2 GetInput();
    void EnableJoystick();
    void DisableJoystick();

    static void Describe(engine::Schema<JoystickInputManager>&) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Instance methods, because the joystick's events are bound to this manager and unbound when
    // it is destroyed.
    void ForwardDown() { OnPointerDownEvent.Invoke(); }
    void ForwardUp() { OnPointerUpEvent.Invoke(); }

    static inline engine::Ref<JoystickInputManager> instance;
    engine::Ref<BaseJoystick> joystick;
};

}  // namespace Quenlo::Inputs
