/*
 * Shows a locked or unlocked state by switching lists of scene objects on and off, and describes
 * the three presenter components to the engine. The object-based presenters do their work in
 * SetLock and SetUnlock, which hand their lists to the shared SetActive helper. They remember no
 * state of their own, so repeating a call simply applies the same switches again.
 */
#include "src/Quenlo.Upgrades/Unlockables.h"
#include "engine/core/Types.h"

namespace Quenlo::Upgrades {

namespace {
// In order; an entry whose object is gone is skipped.
void SetActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    // Iterates over a copy, because switching an object can run other code, and a change to the
    // member list during the loop would invalidate its iterators.
    auto list = objects;
    for (auto& o : list)
        if (engine::SceneObject* object = o.Get()) object->SetActive(active);
}
}  // namespace

void UnlockableEvents::Describe(engine::Schema<UnlockableEvents>& s) {
    s.Field("OnSetUnlock", &UnlockableEvents::OnSetUnlock)
        .Field("OnSetLock", &UnlockableEvents::OnSetLock)
        .Field("OnUnlock", &UnlockableEvents::OnUnlock)
        .Field("OnLock", &UnlockableEvents::OnLock);
    s.Method("SetLock", &UnlockableEvents::SetLock)
        .Method("SetUnlock", &UnlockableEvents::SetUnlock)
        .Method("Lock", &UnlockableEvents::Lock)
        .Method("Unlock", &UnlockableEvents::Unlock);
}

void UnlockableSceneObjects::Describe(engine::Schema<UnlockableSceneObjects>& s) {
    s.Field("sceneObjectsActiveOnUnlock", &UnlockableSceneObjects::sceneObjectsActiveOnUnlock)
        .Field("sceneObjectsActiveOnLock", &UnlockableSceneObjects::sceneObjectsActiveOnLock);
    s.Method("SetLock", &UnlockableSceneObjects::SetLock)
        .Method("SetUnlock", &UnlockableSceneObjects::SetUnlock)
        .Method("Lock", &UnlockableSceneObjects::Lock)
        .Method("Unlock", &UnlockableSceneObjects::Unlock);
}

// The order matters for an object that is in both lists: the second call wins, so it ends up
// active here and inactive after SetUnlock.
void UnlockableSceneObjects::SetLock() {
    SetActive(sceneObjectsActiveOnUnlock, false);
    SetActive(sceneObjectsActiveOnLock, true);
}

// Mirrors SetLock with the same list order, so the unlock list is switched on before the lock list
// is switched off.
void UnlockableSceneObjects::SetUnlock() {
    SetActive(sceneObjectsActiveOnUnlock, true);
    SetActive(sceneObjectsActiveOnLock, false);
}

void VisualUnlockable::Describe(engine::Schema<VisualUnlockable>& s) {
    s.Field("visuals", &VisualUnlockable::visuals);
    s.Method("SetLock", &VisualUnlockable::SetLock)
        .Method("SetUnlock", &VisualUnlockable::SetUnlock)
        .Method("Lock", &VisualUnlockable::Lock)
        .Method("Unlock", &VisualUnlockable::Unlock);
}

// There is no counterpart list to show while locked; locking just hides the visuals.
void VisualUnlockable::SetLock() { SetActive(visuals, false); }
void VisualUnlockable::SetUnlock() { SetActive(visuals, true); }

}  // namespace Quenlo::Upgrades

ENGINE_REGISTER_TYPE(Quenlo::Upgrades::UnlockableEvents, "Quenlo.Upgrades.UnlockableEvents", engine::Component)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::UnlockableSceneObjects, "Quenlo.Upgrades.UnlockableSceneObjects",
                     engine::Component)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::VisualUnlockable, "Quenlo.Upgrades.VisualUnlockable", engine::Component)
