// SDL scancodes (the key's place on the keyboard, whatever its layout) to the engine's key codes.
#pragma once

#include <SDL_scancode.h>

#include "engine/input/InputTypes.h"

namespace engine::window {

// Key::None for a key the engine has no code for.
Key KeyFromScancode(SDL_Scancode code);

}  // namespace engine::window
