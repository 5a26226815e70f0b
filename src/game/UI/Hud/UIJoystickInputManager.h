// Draws the on-screen joystick under the finger from the game's screen-space joystick (InputManager).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace Quenlo::Tillbrook::UI {

class UIJoystickInputManager : public Quenlo::Utils::Singleton<UIJoystickInputManager> {
public:
    engine::Ref<engine::ui::RectTransform> stick;
    // Knob travel from its anchor at full deflection, in canvas units.
    float magnitude = 20.f;
    // Manual follows the move events; the other modes poll in Update, LateUpdate or FixedUpdate.
    Singletons::EUpdateMethod updateType = Singletons::EUpdateMethod::Manual;
    bool dontShowJoystick = false;

    bool DontShowJoystick() const { return dontShowJoystick; }
    // Changes the flag alone: a graphic already visible stays where it is, whereas OnPauseGame
    // also hides it. Resuming clears the same flag, so a true set here does not outlast a pause.
    void SetDontShowJoystick(bool value) { dontShowJoystick = value; }

    void OnInputMoved();
    void ManualUpdate();
    void OnInputStart();
    void OnInputEnd();
    void OnPauseGame();
    void OnUnpauseGame();

    static void Describe(engine::Schema<UIJoystickInputManager>& s);

protected:
    bool SetUp() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Canvas> parentCanvas;
    // Despite the name, this is one divided by the canvas scale, recomputed on each placement.
    float canvasScaleFactor = 1.f;
};

}  // namespace Quenlo::Tillbrook::UI
