/*
 * Shows or hides a list of meshes whenever the amount in the inventory on the same object changes.
 * Awake must find that inventory before OnEnable can listen to it, and OnDisable stops listening.
 * Enabling does not refresh the meshes by itself; they follow at the next change.
 */
#include "src/game/Interactables/BoxStockVisualInventory.h"

#include "engine/core/Types.h"
#include "src/game/Interactables/BoxBehavior.h"

namespace Quenlo::Tillbrook::Interactables {

void BoxStockVisualInventory::Awake() { inventory.Reset(GetComponent<Quenlo::Bank::Inventory>()); }

void BoxStockVisualInventory::OnEnable() {
    if (auto* stock = inventory.Get()) stock->OnAmountChanged.Add(this, &BoxStockVisualInventory::OnAmountChanged);
}

void BoxStockVisualInventory::OnDisable() {
    if (auto* stock = inventory.Get()) stock->OnAmountChanged.Remove(this, &BoxStockVisualInventory::OnAmountChanged);
}

// The old and new amounts are ignored, as the inventory itself is asked whether it is full.
void BoxStockVisualInventory::OnAmountChanged(int32_t, int32_t) {
    const bool show = inventory && !inventory->IsFull();
    for (auto& renderer : disableMeshRenderers)
        if (renderer) renderer->SetEnabled(show);
}

void BoxStockVisualInventory::Describe(engine::Schema<BoxStockVisualInventory>& s) {
    s.Field("disableMeshRenderers", &BoxStockVisualInventory::disableMeshRenderers)
        .Field("spawnBoxTemplate", &BoxStockVisualInventory::spawnBoxTemplate)
        .Field("boxesSpawned", &BoxStockVisualInventory::boxesSpawned);
}

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::BoxStockVisualInventory,
                     "Quenlo.Tillbrook.Interactables.BoxStockVisualInventory", engine::Behaviour)
