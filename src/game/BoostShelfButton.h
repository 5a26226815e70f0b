// The shelf boost button: its button, found at creation, and the watch-ad badge it shows or hides.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"

namespace Quenlo::Tillbrook {

class BoostShelfButton : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> watchAdBaseSceneObject;

    engine::ui::Button* Button() const { return button.Get(); }
    void SetActiveWatchAd(bool active);

    static void Describe(engine::Schema<BoostShelfButton>& s);

protected:
    void Awake() override;

private:
    engine::Ref<engine::ui::Button> button;
};

}  // namespace Quenlo::Tillbrook
