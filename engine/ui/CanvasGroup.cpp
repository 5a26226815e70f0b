/*
 * Folds the canvas groups on an element and its ancestors into one GroupState, starting from full
 * opacity with both switches on.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(engine::ui::CanvasGroup, "UI.CanvasGroup", engine::Behaviour)

namespace engine::ui {

void CanvasGroup::Describe(Schema<CanvasGroup>& s) {
    s.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

GroupState CanvasGroup::Effective(const SceneObject& element) {
    GroupState state;
    for (const SceneObject* o = &element; o; o = o->ParentObject()) {
        bool stop = false;
        for (auto& c : o->Components()) {
            auto* g = c->As<CanvasGroup>();
            if (!g || c->IsDestroying() || !g->Enabled()) continue;
            state.alpha *= Clamp01(g->alpha);
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            // The flag ends the climb only after this object's remaining components, so a second
            // group here still counts. With alpha 0.5 here and 0.8 on a parent, the result is 0.4,
            // or 0.5 with the flag set.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return state;
}

}  // namespace engine::ui
