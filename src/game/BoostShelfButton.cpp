/*
 * Caches the button component found on its own object and switches the watch-ad badge on request.
 */
#include "src/game/BoostShelfButton.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook {

void BoostShelfButton::Awake() { button.Reset(GetComponent<engine::ui::Button>()); }

// Without a badge assigned the call does nothing.
void BoostShelfButton::SetActiveWatchAd(bool active) {
    if (engine::SceneObject* badge = watchAdBaseSceneObject.Get()) badge->SetActive(active);
}

// The button is not listed, since Awake looks it up.
void BoostShelfButton::Describe(engine::Schema<BoostShelfButton>& s) {
    s.Field("watchAdBaseSceneObject", &BoostShelfButton::watchAdBaseSceneObject);
    s.Method("SetActiveWatchAd", &BoostShelfButton::SetActiveWatchAd);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::BoostShelfButton, "Quenlo.Tillbrook.BoostShelfButton", engine::Behaviour)
