/*
 * Aims a tutorial's arrow from step events. When a step starts, DynamicPointingForPoints looks up
 * the marker that lists it and writes the marker's object into the arrow's target;
 * TutorialPointingArrow then turns itself in LateUpdate while it has a target. The step events are
 * subscribed in Awake but the markers are gathered in Start, which therefore goes back over the
 * steps already running.
 */
#include "src/Quenlo.Tutorials/TutorialPointing.h"

#include "engine/core/Runtime.h"

namespace Quenlo::Tutorials {

void TutorialPointingArrow::SetTarget(engine::Transform* newTarget) {
    target.Reset(newTarget ? &newTarget->Owner() : nullptr);
    EnableArrow();
}

void TutorialPointingArrow::RemoveTarget() {
    target.Reset();
    DisableArrow();
}

void TutorialPointingArrow::CheckForTarget() {
    if (auto* arrow = childArrow.Get()) arrow->SetActive(static_cast<bool>(target));
}

// The distance includes height, which is dropped only afterwards for the turn. With the default
// limit of 3, an offset of (0, 4, 1) is about 4.1 long, so the arrow shows and direction becomes
// (0, 0, 1). Without a target the arrow's visibility and rotation stay as they are.
void TutorialPointingArrow::PointTowardsTarget() {
    auto* t = target.Get();
    if (!t) return;
    direction = t->GetTransform().Position() - GetTransform().Position();
    if (glm::length(direction) < hideBelowDistance) {
        DisableArrow();
        return;
    }
    EnableArrow();
    direction.y = 0.f;
    // A target straight above or below leaves a zero vector, which gives no heading, so the last
    // rotation is kept.
    if (glm::length(direction) > 0.f) GetTransform().LookAt(GetTransform().Position() + direction);
}

void TutorialPointingArrow::DisableArrow() {
    if (auto* arrow = childArrow.Get()) arrow->SetActive(false);
}

void TutorialPointingArrow::EnableArrow() {
    if (auto* arrow = childArrow.Get()) arrow->SetActive(true);
}

void TutorialPointingArrow::Describe(engine::Schema<TutorialPointingArrow>& s) {
    s.Field("hideBelowDistance", &TutorialPointingArrow::hideBelowDistance)
        .Field("childArrow", &TutorialPointingArrow::childArrow)
        .Field("target", &TutorialPointingArrow::target);
}

void TutorialPoint::Describe(engine::Schema<TutorialPoint>& s) { s.Field("steps", &TutorialPoint::steps); }

void DynamicPointingForPoints::Awake() {
    tutorialPointingArrow.Reset(GetComponent<TutorialPointingArrow>());
    Step::OnAnyStepStarted.Add(this, &DynamicPointingForPoints::StepStarted);
    Step::OnAnyStepEnd.Add(this, &DynamicPointingForPoints::StepEnd);
}

// The step events are static and outlive this component, so both handlers must be removed with it.
void DynamicPointingForPoints::OnDestroy() {
    Step::OnAnyStepStarted.Remove(this, &DynamicPointingForPoints::StepStarted);
    Step::OnAnyStepEnd.Remove(this, &DynamicPointingForPoints::StepEnd);
}

void DynamicPointingForPoints::Start() {
    for (auto* point : GetRuntime().FindObjectsOfType<TutorialPoint>(true)) points.emplace_back(point);
    // A step that started before the markers were gathered matched none of them, so it is handled
    // again here. With several running, the last one visited sets the target.
    for (auto& point : points) {
        if (!point) continue;
        for (auto& s : point->Steps())
            if (s && s->IsActive() && !s->IsComplete()) StepStarted(s.Get());
    }
}

// Markers are searched in list order and the first one holding the step wins; null when none does.
TutorialPoint* DynamicPointingForPoints::PointOf(const Step* step) const {
    for (auto& point : points) {
        if (!point) continue;
        for (auto& s : point->Steps())
            if (s && s.Get() == step) return point.Get();
    }
    return nullptr;
}

void DynamicPointingForPoints::StepStarted(Step* step) {
    auto* arrow = tutorialPointingArrow.Get();
    if (!arrow) return;
    if (auto* point = PointOf(step)) {
        arrow->target.Reset(&point->Owner());
        arrow->EnableArrow();
    } else {
        // A step without a marker also drops the previous target, so the arrow does not keep
        // pointing at an earlier step's place.
        arrow->target.Reset();
        arrow->DisableArrow();
    }
}

void DynamicPointingForPoints::StepEnd(Step* step) {
    auto* arrow = tutorialPointingArrow.Get();
    // The end of a step that has no marker leaves the arrow alone.
    if (!arrow || !PointOf(step)) return;
    arrow->target.Reset();
    arrow->DisableArrow();
}

}  // namespace Quenlo::Tutorials

ENGINE_REGISTER_TYPE(Quenlo::Tutorials::TutorialPointingArrow, "Quenlo.Tutorials.TutorialPointingArrow",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tutorials::TutorialPoint, "Quenlo.Tutorials.TutorialPoint", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tutorials::DynamicPointingForPoints, "Quenlo.Tutorials.DynamicPointingForPoints",
                     engine::Behaviour)
