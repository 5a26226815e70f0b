// The debug panel: buttons that show the frame-rate panel, reload the game or the scene and clear the
// stored settings, with the platform and version shown. It starts hidden.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Quenlo::Utils {

class DebugCanvas : public engine::Behaviour {
public:
    int gameResetSceneID = 0;
    bool dontDestroyOnLoad = false;
    engine::Ref<engine::ui::Button> togglePanel;
    engine::Ref<engine::ui::Button> resetGame;
    engine::Ref<engine::ui::Button> resetScene;
    engine::Ref<engine::ui::Button> clearPrefs;
    engine::Ref<engine::SceneObject> fpsPanel;
    engine::Ref<engine::ui::Text> platform;
    engine::Ref<engine::ui::Text> versionNumber;

    // Wires the four buttons (run-time listeners are replaced; authored ones stay) and fills the labels.
    void Setup();

    static void Describe(engine::Schema<DebugCanvas>& s);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Quenlo::Utils
