// Canvas groups: opacity and input switches for a whole subtree. Effective values combine every enabled
// group from the element up, stopping after a group that ignores its parents: alphas multiply, the
// switches must all be on.
//
// Registered types: "UI.CanvasGroup".
#pragma once

#include "engine/core/ColorTargets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace engine::ui {

struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades (animation, tweens) change its alpha, and so the whole subtree's.
class CanvasGroup : public Behaviour, public AlphaTarget {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    bool FadesSubtree() const override { return true; }

    static void Describe(Schema<CanvasGroup>& s);

    static GroupState Effective(const SceneObject& element);
};

}  // namespace engine::ui
