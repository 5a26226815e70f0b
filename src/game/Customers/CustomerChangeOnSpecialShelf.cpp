/*
 * Waits for the routing part to report a reached shelf and, if that shelf is exotic and boosted at
 * that moment, switches on an effect and swaps a material. Awake finds the routing part that
 * OnEnable and OnDisable then subscribe to and leave. The change is one-way: reaching a plain
 * shelf afterwards does not undo it.
 */
#include "src/game/Customers/CustomerChangeOnSpecialShelf.h"

#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfBoost.h"

namespace Quenlo::Tillbrook::Customers {

void CustomerChangeOnSpecialShelf::Awake() { routing.Reset(GetComponent<CustomerRoutingAndInteraction>()); }

void CustomerChangeOnSpecialShelf::OnEnable() {
    if (auto* r = routing.Get()) r->OnReachedShelf.Add(this, &CustomerChangeOnSpecialShelf::OnReachedShelf);
}

void CustomerChangeOnSpecialShelf::OnDisable() {
    // Paired with OnEnable, so switching the component off and on does not stack a second
    // listener.
    if (auto* r = routing.Get()) r->OnReachedShelf.Remove(this, &CustomerChangeOnSpecialShelf::OnReachedShelf);
}

void CustomerChangeOnSpecialShelf::OnReachedShelf(Shelves::Shelf* shelf) {
    if (!shelf || !shelf->IsExotic()) return;
    auto* boost = shelf->GetComponent<Shelves::ShelfBoost>();
    // The boost is read on arrival only; one that starts later has no effect until another shelf
    // is reached.
    if (!boost || !boost->IsBoosted()) return;
    if (auto* vfx = enabledVfx.Get()) vfx->SetActive(true);
    if (auto* renderer = meshRendererToChangeMaterial.Get())
        renderer->SetSharedMaterial(newMaterialForMeshRenderer.Get());
}

void CustomerChangeOnSpecialShelf::Describe(engine::Schema<CustomerChangeOnSpecialShelf>& s) {
    s.Field("enabledVfx", &CustomerChangeOnSpecialShelf::enabledVfx)
        .Field("meshRendererToChangeMaterial", &CustomerChangeOnSpecialShelf::meshRendererToChangeMaterial)
        .Field("newMaterialForMeshRenderer", &CustomerChangeOnSpecialShelf::newMaterialForMeshRenderer);
}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::CustomerChangeOnSpecialShelf,
                     "Quenlo.Tillbrook.Customers.CustomerChangeOnSpecialShelf", engine::Behaviour)
