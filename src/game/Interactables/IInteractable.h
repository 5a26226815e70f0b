// The two sides of the player's work at a shelf: the thing worked at, and the one working.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Quenlo::Tillbrook::Interactables {

class BoxBehavior;
class IInteractor;

class IInteractable {
public:
    virtual ~IInteractable() = default;

    virtual bool IsInteractionActive() const = 0;
    virtual bool CanInteractWith() const = 0;

    engine::Event<> OnInteractionStarted;
    engine::Event<> OnInteractionEnded;
    engine::Event<> OnInteractionInterrupted;  // the thing ended the interaction itself

    virtual void EnterInteraction(IInteractor* interactor, float withDelay) = 0;
    virtual void LeaveInteraction(IInteractor* interactor, float withDelay) = 0;
};

class IInteractor {
public:
    virtual ~IInteractor() = default;
    // Bottom of the carried stack first.
    virtual const std::vector<engine::Ref<BoxBehavior>>& GrabbedObjects() const = 0;
    virtual bool IsEmptyHanded() const = 0;
};

}  // namespace Quenlo::Tillbrook::Interactables
