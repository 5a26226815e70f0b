// The loading screen: half a second after it appears, loads the next scene in build order in the
// background while its slider follows the load's progress at a limited speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/ui/Slider.h"

namespace Quenlo::Tillbrook {

class ScreenLoader : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Slider> slider;  // 0 to 1
    float speed = 0.6f;                      // progress units per second

    static void Describe(engine::Schema<ScreenLoader>& s);

protected:
    void Start() override;

private:
    engine::Routine Load();
};

}  // namespace Quenlo::Tillbrook
