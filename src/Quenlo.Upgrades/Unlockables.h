// Presenters of a locked or unlocked state: editor-wired lists, scene objects switched on and off, or
// visuals shown only while unlocked.
#pragma once

#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Upgrades/UpgradeInterfaces.h"

namespace Quenlo::Upgrades {

// Forwards each of the four calls to its own event and keeps no state. Lock does not also raise
// OnSetLock, nor Unlock OnSetUnlock, so a reaction wanted for both kinds of call must be wired to
// both events.
class UnlockableEvents : public engine::Component, public IUnlockable {
public:
    engine::AuthoredEvent<> OnSetUnlock;
    engine::AuthoredEvent<> OnSetLock;
    engine::AuthoredEvent<> OnUnlock;
    engine::AuthoredEvent<> OnLock;

    static void Describe(engine::Schema<UnlockableEvents>& s);

    void SetLock() override { OnSetLock.Invoke(); }
    void SetUnlock() override { OnSetUnlock.Invoke(); }
    void Lock() override { OnLock.Invoke(); }
    void Unlock() override { OnUnlock.Invoke(); }
};

// Swaps two sets of objects against each other. Unlike UnlockableEvents it makes no difference
// between Lock and SetLock.
class UnlockableSceneObjects : public engine::Component, public IUnlockable {
public:
    std::vector<engine::Ref<engine::SceneObject>> sceneObjectsActiveOnUnlock;
    std::vector<engine::Ref<engine::SceneObject>> sceneObjectsActiveOnLock;

    static void Describe(engine::Schema<UnlockableSceneObjects>& s);

    void SetLock() override;
    void SetUnlock() override;
    // Goes through the virtual SetLock, so a subclass that overrides SetLock changes Lock as well.
    void Lock() override { SetLock(); }
    void Unlock() override { SetUnlock(); }
};

// The one-list variant: the visuals follow the unlocked state, and an empty list makes the calls
// do nothing.
class VisualUnlockable : public engine::Component, public IUnlockable {
public:
    std::vector<engine::Ref<engine::SceneObject>> visuals;

    static void Describe(engine::Schema<VisualUnlockable>& s);

    void SetLock() override;
    void SetUnlock() override;
    void Lock() override { SetLock(); }
    void Unlock() override { SetUnlock(); }
};

}  // namespace Quenlo::Upgrades
