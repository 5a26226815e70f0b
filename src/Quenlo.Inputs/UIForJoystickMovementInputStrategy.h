// The on-screen picture of the touch joystick: a base ring placed at the joystick's centre and a stick
// pushed towards the finger, shown while a movement input runs.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Inputs/JoystickMovementInputStrategy.h"

namespace Quenlo::Inputs {

class UIForJoystickMovementInputStrategy : public engine::Behaviour {
public:
    enum class EUpdateMethod { PerFrame = 0, PerFrameLate = 1, PerPhysicsStep = 2, Manual = 3 };

    engine::Ref<JoystickMovementInputStrategy> inputStrategy;
    engine::Ref<engine::ui::RectTransform> stick;
    float magnitude = 100.f;
    EUpdateMethod updateType = EUpdateMethod::PerFrameLate;
    bool dontShowJoystick = false;

    bool DontShowJoystick() const { return dontShowJoystick; }
    void SetDontShowJoystick(bool v) { dontShowJoystick = v; }

    static void Describe(engine::Schema<UIForJoystickMovementInputStrategy>& s);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Show();
    void Hide();
    void ManualTick();
    void Place();
    // Follows the strategy's record once there is one, and again when it was replaced.
    void FollowRecord();
    void Unfollow();

    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Canvas> parentCanvas;
    float canvasScaleFactor = 1.f;
    engine::Ref<InputMovement> followed_;
    bool reportedMissingRecord_ = false;
};

engine::EnumNames<UIForJoystickMovementInputStrategy::EUpdateMethod> DescribeEnum(
    UIForJoystickMovementInputStrategy::EUpdateMethod);

}  // namespace Quenlo::Inputs
