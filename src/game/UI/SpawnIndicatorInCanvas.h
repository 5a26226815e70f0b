// Places an instance of an indicator template on the indicator canvas and keeps it at its owner's
// screen position while it should be visible.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/RectTransform.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace Quenlo::Tillbrook::UI {

class SpawnIndicatorInCanvas : public engine::Behaviour {
public:
    // Copied by Awake; left empty, the component disables itself.
    engine::Ref<engine::SceneObject> indicatorTemplate;
    bool shouldBeVisible = false;
    // Clamps the position to the bounds set in Awake, so the indicator stops at the edge instead
    // of leaving.
    bool alwaysInScreen = false;
    // Hides the indicator while the computed point lies strictly inside the bounds.
    bool onlyShowWhenOffScreen = false;
    // Lets this indicator act as an anchor that pulls earlier ones onto it.
    bool clumpThisIndicator = true;
    Singletons::EUpdateMethod updateMethod = Singletons::EUpdateMethod::PerFrameLate;

    bool ShouldBeVisible() const { return shouldBeVisible; }
    // Sets the flag alone; the indicator follows at the next position update or when the component
    // is enabled.
    void SetShouldBeVisible(bool value) { shouldBeVisible = value; }
    // Null before Awake has spawned the indicator, and again after OnDestroy.
    engine::ui::RectTransform* Indicator() const { return indicator.Get(); }
    bool ClumpThisIndicator() const { return clumpThisIndicator; }
    void UpdatePositionOnCanvas();

    static void Describe(engine::Schema<SpawnIndicatorInCanvas>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    engine::SceneObject* IndicatorObject() const;

    bool isVisible = false;
    engine::Ref<engine::ui::RectTransform> indicator;
    // Half the indicator's size: 100 by 40 gives 50, 20, 0.
    engine::Vec3 sizeOffset{0.f};
    engine::Vec3 screenClampLowerBound{0.f};
    engine::Vec3 screenClampUpperBound{0.f};
};

}  // namespace Quenlo::Tillbrook::UI
