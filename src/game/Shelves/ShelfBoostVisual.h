// Paints the products of a boosted exotic shelf with the boost's material while its boost runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Material.h"

namespace Quenlo::Tillbrook::Shelves {

class ShelfBoost;
class ShelfVisual;

class ShelfBoostVisual : public engine::Behaviour {
public:
    engine::Ref<engine::Material> boostedMaterial;

    static void Describe(engine::Schema<ShelfBoostVisual>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShelfBoosted(ShelfBoost* boost);
    void OnBoostRanOut(ShelfBoost* boost);

    engine::Ref<ShelfVisual> shelfVisual;
    engine::Ref<ShelfBoost> shelfBoost;
};

}  // namespace Quenlo::Tillbrook::Shelves
