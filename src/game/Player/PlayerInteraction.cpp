/*
 * Attaches the player to one interactable at a time and reports entering and leaving through
 * static events. OnTriggerStay does the attaching, at intervals and with boxes in hand; leaving
 * the trigger, an interrupt from the interactable or an emptied box ends it through Clear. The
 * stored Ref is the single record of the attachment, and `listensToInterrupt` tells whether a
 * handler has to be removed with it. Boxes are followed from OnGrabbedObject until they empty.
 */
#include "src/game/Player/PlayerInteraction.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Player/PlayerManager.h"

namespace Quenlo::Tillbrook::Player {

using Interactables::BoxBehavior;
using Interactables::IGrabbable;

void PlayerInteraction::Awake() { PlayerGrab::OnGrabbedObject.Add(this, &PlayerInteraction::OnGrabbedObject); }

void PlayerInteraction::OnDestroy() {
    PlayerGrab::OnGrabbedObject.Remove(this, &PlayerInteraction::OnGrabbedObject);
    Clear();
    if (auto* grab = Grab())
        for (auto& box : grab->GrabbedObjects())
            if (auto* b = box.Get()) b->OnEmptied.Remove(this, &PlayerInteraction::OnGrabbedObjectEmptied);
}

PlayerGrab* PlayerInteraction::Grab() const {
    // Looked up on first use and again whenever the Ref is empty, so a PlayerGrab that appears
    // late is still found.
    if (!playerGrab) {
        auto* grab = PlayerManager::PlayerGrab();
        playerGrab.Reset(grab ? grab : Owner().GetComponentInChildren<PlayerGrab>(true));
    }
    return playerGrab.Get();
}

const std::vector<engine::Ref<BoxBehavior>>& PlayerInteraction::GrabbedObjects() const {
    // Static because a reference to it is returned and must stay valid after the call.
    static const std::vector<engine::Ref<BoxBehavior>> none;
    auto* grab = Grab();
    return grab ? grab->GrabbedObjects() : none;
}

bool PlayerInteraction::IsEmptyHanded() const {
    auto* grab = Grab();
    return !grab || grab->NumberOfItemsOnHand() <= 0;
}

PlayerInteraction::IInteractable* PlayerInteraction::InteractingWithObject() const {
    return dynamic_cast<IInteractable*>(interactable.Get());
}

void PlayerInteraction::Clear() {
    if (auto* current = InteractingWithObject(); current && listensToInterrupt)
        current->OnInteractionInterrupted.Remove(this, &PlayerInteraction::OnInteractionInterrupted);
    listensToInterrupt = false;
    interactable.Reset(nullptr);
}

void PlayerInteraction::OnTriggerStay(engine::Collider& other) {
    if (engine::Time::TimeSinceStart() < checkCooldown || other.IsDestroying() || IsInInteraction()) return;
    // Layer test by bit: with a mask of binary 1000, layer 3 shifts down to 1 and passes, while
    // layer 2 leaves binary 10, whose lowest bit is 0, and is rejected.
    if (((PlayerParams().interactWithLayers >> other.Owner().Layer()) & 1u) == 0) return;
    auto* found = other.Owner().GetComponentInParent<IInteractable>(true);
    auto* component = dynamic_cast<engine::Component*>(found);
    if (!found || !component) return;
    if (!found->IsInteractionActive() || !found->CanInteractWith()) {
        found->LeaveInteraction(this, 0.f);
        OnPlayerLeftInteraction.Invoke(found);
        return;
    }
    // Empty hands attach to nothing, so a box grabbed inside the trigger starts filling at the next check.
    if (IsEmptyHanded()) return;
    // Stored before EnterInteraction, so code called from there already sees the player as
    // attached.
    interactable.Reset(component);
    checkCooldown = engine::Time::TimeSinceStart() + delayBetweenInteractChecks;
    found->EnterInteraction(this, 0.f);
    // Entering may have ended the attachment already, for instance when a carried box empties.
    // Subscribing then would leave a handler that Clear no longer knows about.
    if (InteractingWithObject() == found) {
        found->OnInteractionInterrupted.Add(this, &PlayerInteraction::OnInteractionInterrupted);
        listensToInterrupt = true;
    }
    OnPlayerEnterInteraction.Invoke(found);
}

void PlayerInteraction::OnTriggerExit(engine::Collider& other) {
    auto* current = InteractingWithObject();
    // Leaving the trigger of some other interactable must not end the current one.
    if (!current || other.Owner().GetComponentInParent<IInteractable>(true) != current) return;
    current->LeaveInteraction(this, 0.f);
    OnPlayerLeftInteraction.Invoke(current);
    Clear();
}

void PlayerInteraction::OnInteractionInterrupted() {
    auto* current = InteractingWithObject();
    if (!current) return;
    OnPlayerLeftInteraction.Invoke(current);
    Clear();
}

void PlayerInteraction::OnGrabbedObject(BoxBehavior* grabbable) {
    if (grabbable) grabbable->OnEmptied.Add(this, &PlayerInteraction::OnGrabbedObjectEmptied);
}

void PlayerInteraction::OnGrabbedObjectEmptied(IGrabbable* grabbable1) {
    if (auto* box = dynamic_cast<BoxBehavior*>(grabbable1))
        box->OnEmptied.Remove(this, &PlayerInteraction::OnGrabbedObjectEmptied);
    auto* current = InteractingWithObject();
    if (!current) return;
    OnPlayerLeftInteraction.Invoke(current);
    // Detaching does not stop the work for good: with boxes left in hand, a later OnTriggerStay
    // attaches again once the cooldown has passed.
    Clear();
}

void PlayerInteraction::Describe(engine::Schema<PlayerInteraction>& s) {
    s.Field("delayBetweenInteractChecks", &PlayerInteraction::delayBetweenInteractChecks);
}

}  // namespace Quenlo::Tillbrook::Player

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Player::PlayerInteraction, "Quenlo.Tillbrook.Player.PlayerInteraction",
                     Quenlo::Tillbrook::Player::PlayerAspect)
