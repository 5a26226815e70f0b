// The player's side of working at a shelf: while the avatar stands in an interactable's trigger with boxes
// in hand it enters the interaction, and it leaves when the thing is full, the avatar walks out or a
// carried box empties.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"
#include "src/game/Interactables/IGrabbable.h"
#include "src/game/Interactables/IInteractable.h"
#include "src/game/Player/PlayerAspect.h"

namespace Quenlo::Tillbrook::Player {

class PlayerGrab;

class PlayerInteraction : public PlayerAspect, public Interactables::IInteractor {
public:
    using IInteractable = Interactables::IInteractable;

    float delayBetweenInteractChecks = 0.1f;

    static inline engine::Event<IInteractable*> OnPlayerEnterInteraction;
    static inline engine::Event<IInteractable*> OnPlayerLeftInteraction;

    bool IsInInteraction() const { return InteractingWithObject() != nullptr; }
    // The interactable the player is attached to; none once its component is destroyed.
    IInteractable* InteractingWithObject() const;
    // The stack of the player's PlayerGrab; empty without one.
    const std::vector<engine::Ref<Interactables::BoxBehavior>>& GrabbedObjects() const override;
    bool IsEmptyHanded() const override;

    void OnGrabbedObject(Interactables::BoxBehavior* grabbable);
    void OnGrabbedObjectEmptied(Interactables::IGrabbable* grabbable1);
    void OnInteractionInterrupted();

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::Schema<PlayerInteraction>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

    PlayerGrab* Grab() const;
    // Forgets the stored interactable, and the interrupt subscription made on entering it.
    void Clear();

    float checkCooldown = 0.f;
    engine::Ref<engine::Component> interactable;
    bool listensToInterrupt = false;
    mutable engine::Ref<PlayerGrab> playerGrab;
};

}  // namespace Quenlo::Tillbrook::Player
