// Canvas groups: opacity and input switches for a whole subtree. Effective values combine every enabled
// group from the element up, stopping after a group that ignores its parents: alphas multiply, the
// switches must all be on.
//
// Registered types: "UI.CanvasGroup".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace engine::ui {

struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(Schema<CanvasGroup>& s);

    static GroupState Effective(const SceneObject& element);
};

}  // namespace engine::ui
