// The widgets a product box carries: the grab-timer ring and the unit count.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Utils/RequiresComponent.h"
#include "src/game/Interactables/IGrabbable.h"

namespace Quenlo::Tillbrook::Interactables {
class BoxBehavior;
}

namespace Quenlo::Tillbrook::UI {

class GrabImageFill : public Quenlo::Utils::RequiresComponent<engine::ui::Image> {
public:
    static float TimeToGrab();
    // Only the timer of this object's own box moves the ring.
    void OnTimeToGrabChanged(float time, Interactables::IGrabbable* grabbable);

    static void Describe(engine::Schema<GrabImageFill>&) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBoxTimerChanged(float time, Interactables::BoxBehavior* box);

    engine::Ref<Interactables::IGrabbable> grabbableParent;
};

class UIGrabbableValueText : public Quenlo::Utils::RequiresComponent<engine::ui::Text> {
public:
    void OnObjectValueChanged(int32_t value);

    static void Describe(engine::Schema<UIGrabbableValueText>&) {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<Interactables::IGrabbable> grabbable;
};

}  // namespace Quenlo::Tillbrook::UI
