// A shelf's look: one product mesh per unit, products flying from the filling box onto the shelf and
// from the shelf to the customer, the "Hit" and "Full" triggers, the low-stock icon, and the customer
// spots, checked again while the scene settles. Its list of meshes sizes the shelf's stock.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/Singletons/EMarketPhase.h"
#include "src/game/TypedAnimatorVisualBase.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace Quenlo::Tillbrook::Singletons {
struct ShelfParameters;
}

namespace Quenlo::Tillbrook::Shelves {

class Shelf;
class ShelfInteractionArea;

class ShelfVisual : public TypedAnimatorVisualBase<Shelf> {
public:
    static constexpr float ShelfToCustomerDelayBetweenEachProduct = 0.05f;

    engine::Ref<UI::SpawnIndicatorInCanvas> fillWarningIcon;
    std::vector<engine::Ref<engine::MeshRenderer>> shelfProducts;
    engine::Ref<engine::MeshRenderer> physicalShelfMeshRenderer;

    const std::vector<engine::Ref<engine::MeshRenderer>>& Products() const { return shelfProducts; }
    const std::vector<engine::Ref<ShelfInteractionArea>>& InteractionAreas() const { return shelfInteractionAreas; }
    static Singletons::ShelfParameters& ShelfParameters();
    // The flights in progress, by product.
    bool IsFlying(const engine::MeshRenderer* product) const { return gambiarraPura.contains(product); }

    void CheckInteractionAreas();
    void CheckProductMeshesEnabled();
    void UpdateWarningIcon();
    void OnFillChanged(int32_t oldFill, int32_t newFill);
    bool AnimateProductsFlying(int32_t newFill, int32_t oldFill);
    engine::Routine ProductFlyAnimation(engine::Ref<engine::MeshRenderer> product, engine::Vec3 endPosition,
                                        float duration, bool hideOnEnd, float startDelay);
    void ProductHitShelf();
    void ShelfBecameFull();
    void ApplyMaterial(engine::Material* newMaterial);
    void RestoreDefaultMaterial();
    void OnMarketPhaseChanged(Singletons::EMarketPhase phase);

    static void Describe(engine::Schema<ShelfVisual>& s);

protected:
    void SetUp() override;
    void Activate() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine CheckAreasRoutine(bool setMeshes);
    void StopFlight(engine::MeshRenderer* product);

    engine::Ref<engine::Material> defaulMaterial;
    std::vector<engine::Ref<ShelfInteractionArea>> shelfInteractionAreas;
    std::vector<engine::Ref<engine::MeshRenderer>> productsToFly;
    std::unordered_map<const engine::MeshRenderer*, engine::RoutineHandle> gambiarraPura;
    engine::Ref<Quenlo::Bank::Inventory> subscribedInventory;
};

}  // namespace Quenlo::Tillbrook::Shelves
