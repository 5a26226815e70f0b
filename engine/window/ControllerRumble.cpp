/*
 * Plays haptic requests on the first game controller that SDL can open. The constructor starts
 * SDL's controller subsystem and looks for a pad, HandleEvent keeps that choice current as pads
 * come and go, and Play turns a request into two motor strengths and a duration. While no pad is
 * open, requests are dropped.
 */
#include "engine/window/ControllerRumble.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::window {

namespace {
SDL_GameController* Pad(void* p) { return static_cast<SDL_GameController*>(p); }

struct Rumble {
    float low, high;
    Uint32 ms;
};

// The phone's feel on two motors: the low one for weight, the high one for crispness.
Rumble ForPlay(const HapticPlay& p) {
    switch (p.kind) {
        case HapticPlay::Kind::Vibration:
            return {0.6f, 0.6f, 250};
        case HapticPlay::Kind::Transient:
            // Sharpness moves strength from the low motor to the high one: intensity 1 with
            // sharpness 0.5 gives 0.75 low and 0.5 high, and sharpness 0 leaves the high motor
            // still.
            return {p.intensity * (1.f - p.sharpness * 0.5f), p.intensity * p.sharpness, 40};
        case HapticPlay::Kind::Preset:
            // Only presets go on to the second switch.
            break;
    }
    switch (p.preset) {
        case HapticPreset::Selection:
            return {0.f, 0.3f, 25};
        case HapticPreset::Success:
            return {0.3f, 0.6f, 120};
        case HapticPreset::Warning:
            return {0.5f, 0.5f, 160};
        case HapticPreset::Failure:
            return {0.8f, 0.4f, 220};
        case HapticPreset::LightImpact:
            return {0.2f, 0.3f, 35};
        case HapticPreset::MediumImpact:
            return {0.45f, 0.45f, 45};
        case HapticPreset::HeavyImpact:
            return {0.8f, 0.5f, 60};
        case HapticPreset::RigidImpact:
            return {0.3f, 0.8f, 35};
        case HapticPreset::SoftImpact:
            return {0.4f, 0.15f, 55};
        case HapticPreset::None:
            break;
    }
    // A zero duration tells Play that there is nothing to play.
    return {0.f, 0.f, 0};
}
}  // namespace

ControllerRumble::ControllerRumble() {
    // Remembered so that the destructor quits only a subsystem that was started here.
    up_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (up_) OpenFirst();
}

ControllerRumble::~ControllerRumble() {
    // The pad must be closed while its subsystem is still running.
    if (controller_) SDL_GameControllerClose(Pad(controller_));
    if (up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerRumble::OpenFirst() {
    // Stops at the first pad that opens; one that fails to open leaves controller_ null and the
    // search goes on.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) {
            controller_ = SDL_GameControllerOpen(i);
            if (controller_)
                Log::Info("Window: vibration through the controller '{}'", SDL_GameControllerName(Pad(controller_)));
        }
}

void ControllerRumble::HandleEvent(const void* sdlEvent) {
    if (!up_) return;
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type == SDL_CONTROLLERDEVICEADDED && !controller_) {
        OpenFirst();
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && controller_ &&
               e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad(controller_)))) {
        SDL_GameControllerClose(Pad(controller_));
        // Must be cleared before OpenFirst, which looks only while no pad is held.
        controller_ = nullptr;
        OpenFirst();
    }
}

void ControllerRumble::Play(const HapticPlay& play) {
    if (!controller_) return;
    const Rumble r = ForPlay(play);
    // Returning here leaves a rumble already running alone, since a new SDL rumble call replaces
    // the one before.
    if (r.ms == 0) return;
    // Clamped before scaling, because converting a float outside the Uint16 range is undefined.
    // 0.5 becomes 32767.
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.f, 1.f) * 65535.f); };
    SDL_GameControllerRumble(Pad(controller_), motor(r.low), motor(r.high), r.ms);
}

}  // namespace engine::window
