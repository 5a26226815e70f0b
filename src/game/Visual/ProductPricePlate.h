// Price plates on the shelves: the product's sale price (or an exotic product's drop price), its name and
// the props of that product; the boostable plate shows twice the price while its shelf's boost runs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/Interactables/ISector.h"

namespace Quenlo::Tillbrook::Shelves {
class ShelfBoost;
}

namespace Quenlo::Tillbrook::Visual {

class ProductPricePlate : public engine::Behaviour,
                          public Quenlo::Market::Sectors::ISector,
                          public Quenlo::Market::Sectors::IChangedSector {
public:
    struct SceneObjectPerProduct {
        engine::Ref<engine::SceneObject> sceneObject;
        engine::Ref<Quenlo::Bank::Resource> resource;
        static void Describe(engine::Schema<SceneObjectPerProduct>& s);
    };

    engine::Ref<Quenlo::Bank::Resource> product;
    engine::Ref<engine::ui::Text> productPriceText;
    engine::Ref<engine::ui::Text> productName;
    std::string priceTextPrefix;
    bool useKiloFormatter = true;
    std::vector<SceneObjectPerProduct> sceneObjectPerProducts;
    bool isShowBonus = false;

    Quenlo::Bank::Resource* Resource() const override { return product.Get(); }
    void OnChangedSector(Quenlo::Bank::Resource* resource) override;
    void UpdatePriceText();
    void ValidateInEditor() { UpdatePriceText(); }

    static void Describe(engine::Schema<ProductPricePlate>& s);

protected:
    void Start() override { UpdatePriceText(); }
};

class BoostableProductPricePlate : public ProductPricePlate {
public:
    engine::Ref<Shelves::ShelfBoost> shelfBoost;

    static void Describe(engine::Schema<BoostableProductPricePlate>& s);

protected:
    // Writes no text: the price shows once the boost starts or ends or the sector is assigned.
    void Start() override;
    void OnDestroy() override;

private:
    void Boosted(Shelves::ShelfBoost* boost);
    void RanOut(Shelves::ShelfBoost* boost);
};

}  // namespace Quenlo::Tillbrook::Visual
