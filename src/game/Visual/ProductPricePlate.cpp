/*
 * Writes a product's price, name and matching props onto a shelf plate. A sector change stores the
 * new product and then calls UpdatePriceText, which rebuilds everything from the current product,
 * so there is no cached text to keep in step. The boostable plate overwrites just the price when
 * its own shelf's boost starts, and goes back through UpdatePriceText when it runs out.
 */
#include "src/game/Visual/ProductPricePlate.h"

#include "engine/core/Types.h"
#include "engine/services/NumberText.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfBoost.h"

namespace Quenlo::Tillbrook::Visual {

using Products::ProductPricesComponent;
using Shelves::ShelfBoost;

void ProductPricePlate::SceneObjectPerProduct::Describe(engine::Schema<SceneObjectPerProduct>& s) {
    s.Field("sceneObject", &SceneObjectPerProduct::sceneObject).Field("resource", &SceneObjectPerProduct::resource);
}

// The product must be stored before the update, which reads it from the field. A null resource
// leaves the old text and props standing, since the update returns early.
void ProductPricePlate::OnChangedSector(Quenlo::Bank::Resource* resource) {
    product.Reset(resource);
    UpdatePriceText();
}

void ProductPricePlate::UpdatePriceText() {
    auto* p = product.Get();
    if (!p) return;
    // One flag picks both the component and, below, the price read from it, so the two choices
    // must stay paired. A product lacking the chosen component keeps the previous price text, but
    // its name and props are still refreshed.
    ProductPricesComponent* prices = isShowBonus
                                         ? p->GetComponent<Quenlo::Market::Products::ExoticProductPricesComponent>()
                                         : p->GetComponent<ProductPricesComponent>();
    if (prices) {
        const int32_t price = isShowBonus ? prices->GetCustomDropPrice() : prices->GetCustomPrice();
        if (auto* label = productPriceText.Get())
            label->text =
                priceTextPrefix + (useKiloFormatter ? QenNumberExtensions::KiloFormat(price) : std::to_string(price));
    }
    // The name comes from the ordinary price component even on a bonus plate.
    if (auto* name = productName.Get())
        if (auto* sale = p->GetComponent<ProductPricesComponent>()) name->text = sale->ProductName();
    // Matching is by identity of the resource object. An entry with no resource is switched off,
    // because p is not null here, and several entries may show for one product.
    for (auto& entry : sceneObjectPerProducts)
        if (auto* o = entry.sceneObject.Get()) o->SetActive(entry.resource.Get() == p);
}

void ProductPricePlate::Describe(engine::Schema<ProductPricePlate>& s) {
    s.Field("product", &ProductPricePlate::product)
        .Field("productPriceText", &ProductPricePlate::productPriceText)
        .Field("productName", &ProductPricePlate::productName)
        .Field("priceTextPrefix", &ProductPricePlate::priceTextPrefix)
        .Field("useKiloFormatter", &ProductPricePlate::useKiloFormatter)
        .Field("sceneObjectPerProducts", &ProductPricePlate::sceneObjectPerProducts)
        .Field("isShowBonus", &ProductPricePlate::isShowBonus)
        .Method("UpdatePriceText", &ProductPricePlate::UpdatePriceText);
}

// An authored product wins; the parent shelf is asked only when none is set.
void BoostableProductPricePlate::Start() {
    if (!product)
        if (auto* shelf = GetComponentInParent<Shelves::Shelf>()) product.Reset(shelf->Product());
    ShelfBoost::OnShelfBoosted.Add(this, &BoostableProductPricePlate::Boosted);
    ShelfBoost::OnBoostRanOut.Add(this, &BoostableProductPricePlate::RanOut);
}

void BoostableProductPricePlate::OnDestroy() {
    ShelfBoost::OnShelfBoosted.Remove(this, &BoostableProductPricePlate::Boosted);
    ShelfBoost::OnBoostRanOut.Remove(this, &BoostableProductPricePlate::RanOut);
}

// The event is static and raised for every shelf, so other shelves' boosts are filtered out. The
// null test matters: a null boost would otherwise equal an unassigned shelfBoost.
void BoostableProductPricePlate::Boosted(ShelfBoost* boost) {
    if (!boost || boost != shelfBoost.Get()) return;
    auto* p = product.Get();
    auto* label = productPriceText.Get();
    auto* prices = p ? p->GetComponent<ProductPricesComponent>() : nullptr;
    if (!label || !prices) return;
    // Based on ProductPrice(), so a product price of 15 shows as 30 behind the prefix. Only the
    // label changes; the stored price does not.
    const float doubled = static_cast<float>(prices->ProductPrice()) * 2.f;
    label->text =
        priceTextPrefix + (useKiloFormatter ? QenNumberExtensions::KiloFormat(doubled)
                                            : engine::NumberText::General(doubled, engine::Culture::Display()));
}

// Recomputes the text instead of restoring a saved one, so a product or price that changed during
// the boost shows correctly.
void BoostableProductPricePlate::RanOut(ShelfBoost* boost) {
    if (boost && boost == shelfBoost.Get()) UpdatePriceText();
}

// Lists only what this class adds; the shared fields are described by ProductPricePlate, which is
// registered as its base.
void BoostableProductPricePlate::Describe(engine::Schema<BoostableProductPricePlate>& s) {
    s.Field("shelfBoost", &BoostableProductPricePlate::shelfBoost);
}

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::ProductPricePlate, "Quenlo.Tillbrook.Visual.ProductPricePlate",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::BoostableProductPricePlate,
                     "Quenlo.Tillbrook.Visual.BoostableProductPricePlate", Quenlo::Tillbrook::Visual::ProductPricePlate)
