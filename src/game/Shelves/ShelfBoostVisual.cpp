/*
 * Swaps a shelf's product material in answer to the boost events. Awake finds the ShelfVisual
 * beside it and the ShelfBoost through the parent chain; OnEnable subscribes and OnDisable
 * unsubscribes, so a disabled component gets no calls. The painting itself is done by ShelfVisual.
 */
#include "src/game/Shelves/ShelfBoostVisual.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/Shelves/ShelfVisual.h"

namespace Quenlo::Tillbrook::Shelves {

void ShelfBoostVisual::Awake() {
    shelfVisual.Reset(GetComponent<ShelfVisual>());
    shelfBoost.Reset(Owner().GetComponentInParent<ShelfBoost>(true));
}

void ShelfBoostVisual::OnEnable() {
    // OnDisable makes the same test, so adds and removes stay paired.
    if (!shelfBoost) return;
    ShelfBoost::OnShelfBoosted.Add(this, &ShelfBoostVisual::OnShelfBoosted);
    ShelfBoost::OnBoostRanOut.Add(this, &ShelfBoostVisual::OnBoostRanOut);
}

void ShelfBoostVisual::OnDisable() {
    if (!shelfBoost) return;
    ShelfBoost::OnShelfBoosted.Remove(this, &ShelfBoostVisual::OnShelfBoosted);
    ShelfBoost::OnBoostRanOut.Remove(this, &ShelfBoostVisual::OnBoostRanOut);
}

void ShelfBoostVisual::OnShelfBoosted(ShelfBoost* boost) {
    // The event is shared by all shelves; without the comparison one boost would repaint every
    // shelf.
    if (boost == shelfBoost.Get() && shelfVisual) shelfVisual->ApplyMaterial(boostedMaterial.Get());
}

void ShelfBoostVisual::OnBoostRanOut(ShelfBoost* boost) {
    if (boost == shelfBoost.Get() && shelfVisual) shelfVisual->RestoreDefaultMaterial();
}

void ShelfBoostVisual::Describe(engine::Schema<ShelfBoostVisual>& s) {
    s.Field("boostedMaterial", &ShelfBoostVisual::boostedMaterial);
}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::ShelfBoostVisual, "Quenlo.Tillbrook.Shelves.ShelfBoostVisual",
                     engine::Behaviour)
