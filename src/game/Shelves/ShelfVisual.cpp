/*
 * Shows a shelf's stock as meshes and animates changes in it. The inventory's amount event leads
 * to OnFillChanged, which refreshes the warning icon and then either starts flights or, when none
 * can start, switches the meshes directly. A flight is a routine kept in gambiarraPura under its
 * mesh, so a later change can stop it before starting another. SetUp must run first: it subscribes
 * to the events, collects the customer spots and notes the first mesh's material, which
 * RestoreDefaultMaterial later gives to all products.
 */
#include "src/game/Shelves/ShelfVisual.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/Routines/QenTransformExtensions.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfInteractionArea.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Shelves {

Singletons::ShelfParameters& ShelfVisual::ShelfParameters() {
    return Singletons::SceneParameters::GetSceneParameters().shelfParameters;
}

void ShelfVisual::SetUp() {
    TypedAnimatorVisualBase<Shelf>::SetUp();
    Shelf* shelf = ParentComponent();
    if (!shelf) return;
    gambiarraPura.reserve(12);
    // The subscribed inventory is remembered so that OnDestroy unsubscribes from that same object,
    // without asking the shelf again.
    if (auto* stock = shelf->Inventory()) {
        stock->OnAmountChanged.Add(this, &ShelfVisual::OnFillChanged);
        subscribedInventory.Reset(stock);
    }
    Singletons::MarketPhaseManager::OnMarketPhaseChanged.Add(this, &ShelfVisual::OnMarketPhaseChanged);
    shelfInteractionAreas.clear();
    for (auto* area : Owner().GetComponentsInChildren<ShelfInteractionArea>(true))
        shelfInteractionAreas.emplace_back(area);
    CheckInteractionAreas();
    if (!shelfProducts.empty() && shelfProducts.front()) defaulMaterial.Reset(shelfProducts.front()->SharedMaterial());
}

void ShelfVisual::Activate() {
    TypedAnimatorVisualBase<Shelf>::Activate();
    StartRoutine(CheckAreasRoutine(false));
}

void ShelfVisual::Start() { StartRoutine(CheckAreasRoutine(true)); }

// Checks the spots at once and then after about 1, 2 and 3 seconds, so a spot blocked by something
// that has since moved can open. Start also sets the meshes; Activate leaves them alone.
engine::Routine ShelfVisual::CheckAreasRoutine(bool setMeshes) {
    CheckInteractionAreas();
    if (setMeshes) CheckProductMeshesEnabled();
    for (int i = 0; i < 3; ++i) {
        co_await engine::Seconds{1.0};
        CheckInteractionAreas();
    }
}

void ShelfVisual::OnDisable() {
    StopAllRoutines();
    // The stopped routines can no longer erase their own entries, and IsFlying would go on
    // reporting them.
    gambiarraPura.clear();
}

void ShelfVisual::OnDestroy() {
    Singletons::MarketPhaseManager::OnMarketPhaseChanged.Remove(this, &ShelfVisual::OnMarketPhaseChanged);
    if (auto* stock = subscribedInventory.Get()) stock->OnAmountChanged.Remove(this, &ShelfVisual::OnFillChanged);
}

void ShelfVisual::CheckInteractionAreas() {
    for (auto& area : shelfInteractionAreas)
        if (area) area->CheckInteractionArea();
}

void ShelfVisual::CheckProductMeshesEnabled() {
    Shelf* shelf = ParentComponent();
    if (!shelf || !shelf->Inventory()) return;
    const int32_t amount = shelf->Inventory()->Amount();
    // Mesh i stands for unit i + 1: an amount of 3 shows meshes 0, 1 and 2 and hides the rest.
    for (size_t i = 0; i < shelfProducts.size(); ++i)
        if (auto* product = shelfProducts[i].Get()) product->SetEnabled(static_cast<int32_t>(i) < amount);
}

void ShelfVisual::UpdateWarningIcon() {
    Shelf* shelf = ParentComponent();
    auto* icon = fillWarningIcon.Get();
    if (!icon || !shelf || !shelf->Inventory()) return;
    const int32_t max = shelf->Inventory()->MaxAmount();
    // With 3 of 12 units this gives 25; the icon is wanted while the value is strictly below the
    // threshold. A maximum of 0 counts as 0 percent, which avoids the division.
    const float percent =
        max > 0 ? static_cast<float>(shelf->Inventory()->Amount()) * 100.f / static_cast<float>(max) : 0.f;
    icon->SetShouldBeVisible(percent < static_cast<float>(ShelfParameters().showWarningIconThreshold));
}

void ShelfVisual::OnFillChanged(int32_t oldFill, int32_t newFill) {
    UpdateWarningIcon();
    // AnimateProductsFlying takes the new fill first, the reverse of this method's order. When it
    // returns false no flight was started, so the meshes are set here.
    if (!shelfProducts.empty() && !AnimateProductsFlying(newFill, oldFill)) CheckProductMeshesEnabled();
    Shelf* shelf = ParentComponent();
    if (shelf && shelf->Inventory() && shelf->Inventory()->IsFull()) ShelfBecameFull();
}

// Stopping the routine skips its own cleanup, so the entry is erased here. The mesh stays where it
// was, shown, ready for the next flight.
void ShelfVisual::StopFlight(engine::MeshRenderer* product) {
    auto it = gambiarraPura.find(product);
    if (it == gambiarraPura.end()) return;
    StopRoutine(it->second);
    gambiarraPura.erase(it);
    product->SetEnabled(true);
}

bool ShelfVisual::AnimateProductsFlying(int32_t newFill, int32_t oldFill) {
    const auto meshes = static_cast<int32_t>(shelfProducts.size());
    if (newFill == oldFill || newFill >= meshes) return false;
    productsToFly.clear();
    // Both directions cover the same meshes: 5 to 8 and 8 to 5 each give first 5 and count 3, so
    // meshes 5, 6 and 7.
    const int32_t first = std::max(0, std::min(oldFill, newFill));
    const int32_t count = std::abs(newFill - oldFill);
    for (int32_t i = first; i < first + count && i < meshes; ++i) productsToFly.push_back(shelfProducts[i]);
    if (productsToFly.empty()) return false;
    Shelf* shelf = ParentComponent();
    auto& params = ShelfParameters();
    if (newFill < oldFill) {
        engine::Transform* customer = shelf ? shelf->ObjectInteractingWith() : nullptr;
        if (!customer) return false;
        const engine::Vec3 target = customer->Position();
        int k = 0;
        // Going backwards takes the highest mesh first: for 8 to 5, mesh 7 leaves at once, mesh 6
        // after 0.05 s and mesh 5 after 0.1 s.
        for (auto it = productsToFly.rbegin(); it != productsToFly.rend(); ++it, ++k) {
            auto* product = it->Get();
            if (!product) continue;
            StopFlight(product);
            auto handle =
                StartRoutine(ProductFlyAnimation(*it, target, params.shelfToCustomerAnimationDuration, true,
                                                 static_cast<float>(k) * ShelfToCustomerDelayBetweenEachProduct));
            gambiarraPura[product] = handle;
        }
        return true;
    }
    engine::Transform* filler = shelf ? shelf->TransformFillingShelf() : nullptr;
    if (!filler) return false;
    for (auto& ref : productsToFly) {
        auto* product = ref.Get();
        if (!product) continue;
        StopFlight(product);
        auto& transform = product->Owner().GetTransform();
        // The parent marks the resting place, because a finished flight resets the local position
        // to 0; the mesh itself may have been stopped halfway.
        const engine::Vec3 end = transform.Parent() ? transform.Parent()->Position() : transform.Position();
        transform.SetPosition(filler->Position());
        auto handle = StartRoutine(ProductFlyAnimation(ref, end, params.boxToShelfAnimationDuration, false, 0.f));
        gambiarraPura[product] = handle;
    }
    return true;
}

// The reference and the end position come by value because the routine outlives the caller's loop,
// and productsToFly is cleared on a later change.
engine::Routine ShelfVisual::ProductFlyAnimation(engine::Ref<engine::MeshRenderer> product, engine::Vec3 endPosition,
                                                 float duration, bool hideOnEnd, float startDelay) {
    if (startDelay > 0.f) co_await engine::Seconds{startDelay};
    if (!product) co_return;
    product->SetEnabled(true);
    co_await QenTransformExtensions::SmoothMovement(product->Owner().GetTransform(), endPosition, duration);
    auto* mesh = product.Get();
    if (!mesh) co_return;
    mesh->SetEnabled(!hideOnEnd);
    // Puts the mesh back in its slot, also after a flight to the customer, so it is in place when
    // shown again.
    mesh->Owner().GetTransform().SetLocalPosition(engine::Vec3(0.f));
    gambiarraPura.erase(mesh);
    if (!hideOnEnd) ProductHitShelf();
    CheckProductMeshesEnabled();
}

void ShelfVisual::ProductHitShelf() {
    if (auto* animator = Animator()) animator->SetTrigger(HitHash);
}

void ShelfVisual::ShelfBecameFull() {
    if (auto* animator = Animator()) animator->SetTrigger(FullHash);
}

void ShelfVisual::ApplyMaterial(engine::Material* newMaterial) {
    for (auto& product : shelfProducts)
        if (product) product->SetSharedMaterial(newMaterial);
}

void ShelfVisual::RestoreDefaultMaterial() { ApplyMaterial(defaulMaterial.Get()); }

void ShelfVisual::OnMarketPhaseChanged(Singletons::EMarketPhase) { UpdateWarningIcon(); }

void ShelfVisual::Describe(engine::Schema<ShelfVisual>& s) {
    s.Field("fillWarningIcon", &ShelfVisual::fillWarningIcon)
        .Field("shelfProducts", &ShelfVisual::shelfProducts)
        .Field("physicalShelfMeshRenderer", &ShelfVisual::physicalShelfMeshRenderer);
}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::ShelfVisual, "Quenlo.Tillbrook.Shelves.ShelfVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
