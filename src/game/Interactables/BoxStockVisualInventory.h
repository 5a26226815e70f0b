// The look of a stock area's boxes: its meshes show while the area's inventory is not full.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/render/Renderer.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Tillbrook::Interactables {

class BoxBehavior;

class BoxStockVisualInventory : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> disableMeshRenderers;
    // Carried for the area's editor, not read.
    engine::Ref<engine::SceneObject> spawnBoxTemplate;
    std::vector<engine::Ref<BoxBehavior>> boxesSpawned;

    static void Describe(engine::Schema<BoxStockVisualInventory>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAmountChanged(int32_t oldAmount, int32_t newAmount);

    engine::Ref<Quenlo::Bank::Inventory> inventory;
};

}  // namespace Quenlo::Tillbrook::Interactables
