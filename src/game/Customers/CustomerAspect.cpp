/*
 * Gives a customer's parts a cached way to the Customer beside them and access to the scene's
 * spawn-wave settings.
 */
#include "src/game/Customers/CustomerAspect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Customers {

Customers::Customer* CustomerAspect::Customer() {
    // The flag marks the search as done even when it found nothing, so a Customer added later is
    // not picked up.
    if (!lookedUp) {
        customer.Reset(GetComponent<Customers::Customer>());
        lookedUp = true;
    }
    return customer.Get();
}

Singletons::CustomerSpawnWaves& CustomerAspect::CustomerSpawnWaves() {
    return Singletons::SceneParameters::GetSceneParameters().customerSpawnWaves;
}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::CustomerAspect, "Quenlo.Tillbrook.Customers.CustomerAspect",
                     engine::Behaviour)
