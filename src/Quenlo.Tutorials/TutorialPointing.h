// The tutorial's pointing arrow: it turns about the vertical axis toward its target and hides when the
// target is near; markers name the steps they stand for, and one component retargets the arrow to the
// marker of each step that starts.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Step.h"

namespace Quenlo::Tutorials {

class TutorialPointingArrow : public engine::Behaviour {
public:
    float hideBelowDistance = 3.f;
    engine::Ref<engine::SceneObject> childArrow;
    engine::Ref<engine::SceneObject> target;  // the object whose transform it points at

    void SetTarget(engine::Transform* newTarget);
    void RemoveTarget();
    engine::Vec3 Direction() const { return direction; }

    virtual void CheckForTarget();
    virtual void PointTowardsTarget();
    virtual void DisableArrow();
    virtual void EnableArrow();

    static void Describe(engine::Schema<TutorialPointingArrow>& s);

protected:
    void Start() override { CheckForTarget(); }
    void LateUpdate() override { PointTowardsTarget(); }

private:
    engine::Vec3 direction{0.f};
};

class TutorialPoint : public engine::Behaviour {
public:
    std::vector<engine::Ref<Step>> steps;

    const std::vector<engine::Ref<Step>>& Steps() const { return steps; }

    static void Describe(engine::Schema<TutorialPoint>& s);
};

class DynamicPointingForPoints : public engine::Behaviour {
public:
    void StepStarted(Step* step);
    void StepEnd(Step* step);

    static void Describe(engine::Schema<DynamicPointingForPoints>&) {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    TutorialPoint* PointOf(const Step* step) const;

    engine::Ref<TutorialPointingArrow> tutorialPointingArrow;
    std::vector<engine::Ref<TutorialPoint>> points;
};

}  // namespace Quenlo::Tutorials
