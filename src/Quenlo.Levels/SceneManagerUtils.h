// Scene helpers: reloading the active scene.
#pragma once

namespace Quenlo::Levels {

class SceneManagerUtils {
public:
    // Loads the active scene again by name, replacing the loaded scenes; nothing without an active scene.
    static void Reload();
};

}  // namespace Quenlo::Levels
