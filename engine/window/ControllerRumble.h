// Vibration through a game controller's rumble motors, when one is plugged in: the window's output for
// the haptics service.
#pragma once

#include "engine/haptics/Haptics.h"

namespace engine::window {

class ControllerRumble : public HapticsOutput {
public:
    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // SDL's controller added and removed events.
    void HandleEvent(const void* sdlEvent);
    bool HasController() const { return controller_ != nullptr; }
    void Play(const HapticPlay& play) override;

private:
    void OpenFirst();
    void* controller_ = nullptr;  // SDL_GameController
    bool up_ = false;
};

}  // namespace engine::window
