// The delivery treadmill: its boxes show only near the ends of their spline, and only while the truck
// stands at the dock; and the truck clip's events that say when it stops and leaves.
#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/spline/SplineFollower.h"

namespace Quenlo::Tillbrook::Visual {

class TruckAnimationEvents : public engine::Behaviour {
public:
    static inline engine::Event<> OnTruckStopped;
    static inline engine::Event<> OnTruckLeft;

    // Called by the truck clip's events.
    void TruckStopped() { OnTruckStopped.Invoke(); }
    void TruckLeft() { OnTruckLeft.Invoke(); }

    static void Describe(engine::Schema<TruckAnimationEvents>& s);
};

class TreadmillBoxesVisual : public engine::Behaviour {
public:
    struct BoxSplineAnimatorSet {
        engine::Ref<engine::Animator> animator;
        engine::Ref<engine::SplineFollower> splineController;
        static void Describe(engine::Schema<BoxSplineAnimatorSet>& s);
    };

    static constexpr int32_t Show = engine::Animator::StringToHash("Show");

    std::vector<BoxSplineAnimatorSet> boxesAnimators;
    float checkSplineEveryXSeconds = 0.2f;
    float pointInSplineHideBox = 0.239f;
    float pointInSplineShowBox = 0.939f;

    bool TruckIsStopped() const { return truckStopped; }
    // The authoring step: one record per spline follower on this object and its active children.
    void GetChildAnimators();

    static void Describe(engine::Schema<TreadmillBoxesVisual>& s);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Check();
    void Stopped() { truckStopped = true; }
    void Left() { truckStopped = false; }

    // True before the truck's clip first reports, so boxes show from the start.
    bool truckStopped = true;
    float timeWhenNextCheck = 0.f;
};

// Keeps a world label on screen: at its own place while that is in view, else at the nearest screen edge at
// a fixed depth in front of the main camera.
class KeepVisualOnScreen : public engine::Behaviour {
public:
    float forceViewportZ = 10.f;

    static void Describe(engine::Schema<KeepVisualOnScreen>& s);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vec3 startingPosition{0.f};
    engine::Vec3 startingScale{1.f};
};

}  // namespace Quenlo::Tillbrook::Visual
