/*
 * Drives a debug panel whose buttons act through the engine's runtime, scene loader and stored
 * settings. Awake can keep the object across scene loads, and Start hides it. Neither calls Setup,
 * which has to run before the buttons get these actions and the labels show the platform and
 * version.
 */
#include "src/Quenlo.Utils/Diagnostics/DebugCanvas.h"

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/services/Application.h"
#include "engine/storage/StoredSettings.h"

namespace Quenlo::Utils {

void DebugCanvas::Awake() {
    if (dontDestroyOnLoad) GetRuntime().KeepAcrossLoads(Owner());
}

void DebugCanvas::Start() { Owner().SetActive(false); }

void DebugCanvas::Setup() {
    // An unset button is skipped, so a panel may lack some of them and still have the rest wired.
    auto wire = [this](engine::ui::Button* button, auto action) {
        if (!button) return;
        // Clearing first keeps a second Setup from making one click run the action twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, action);
    };
    wire(togglePanel.Get(), [this] {
        if (engine::SceneObject* panel = fpsPanel.Get()) panel->SetActive(!panel->ActiveSelf());
    });
    wire(resetGame.Get(), [this] { GetRuntime().Service<engine::SceneLoader>().LoadScene(gameResetSceneID); });
    // The active scene is looked up at the click, not at wiring, so a panel kept across loads
    // reloads the scene that is active by then.
    wire(resetScene.Get(), [this] {
        auto& rt = GetRuntime();
        if (engine::Scene* active = rt.ActiveScene()) rt.Service<engine::SceneLoader>().LoadScene(active->Name());
    });
    wire(clearPrefs.Get(), [] { engine::StoredSettings::Current().DeleteAll(); });
    if (engine::ui::Text* label = platform.Get()) label->text = engine::Application::OperatingSystem();
    if (engine::ui::Text* label = versionNumber.Get()) label->text = "v" + std::string(engine::Application::Version());
}

void DebugCanvas::Describe(engine::Schema<DebugCanvas>& s) {
    s.Field("gameResetSceneID", &DebugCanvas::gameResetSceneID)
        .Field("dontDestroyOnLoad", &DebugCanvas::dontDestroyOnLoad)
        .Field("togglePanel", &DebugCanvas::togglePanel)
        .Field("resetGame", &DebugCanvas::resetGame)
        .Field("resetScene", &DebugCanvas::resetScene)
        .Field("clearPrefs", &DebugCanvas::clearPrefs)
        .Field("fpsPanel", &DebugCanvas::fpsPanel)
        .Field("platform", &DebugCanvas::platform)
        .Field("versionNumber", &DebugCanvas::versionNumber);
    s.Method("Setup", &DebugCanvas::Setup);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::DebugCanvas, "Quenlo.Utils.DebugCanvas", engine::Behaviour)
