// Shelf looks by product and variation: a lookup asset, and the sector component that would pick from it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/Interactables/ISector.h"

namespace Quenlo::Tillbrook::Shelves {

struct VisualsForResource {
    engine::Ref<Quenlo::Bank::Resource> resource;
    std::vector<engine::Ref<engine::SceneObject>> variations;
    static void Describe(engine::Schema<VisualsForResource>& s);
};

class VisualShelvesLibrary : public engine::DataAsset {
public:
    std::vector<VisualsForResource> visuals;

    // The first entry of `resource` gives its variation at min(variation, count - 1).
    bool TryGetVisualObject(const Quenlo::Bank::Resource* resource, int32_t variation,
                            engine::SceneObject*& visualObject) const;

    static void Describe(engine::Schema<VisualShelvesLibrary>& s);
};

// Its operations change nothing: shelf looks are authored per shelf.
class ShelfVisualController : public engine::Behaviour, public Quenlo::Market::Sectors::IChangedSector {
public:
    engine::Ref<Quenlo::Bank::Inventory> inventory;
    engine::Ref<engine::SceneObject> visuals;
    int32_t visualVariation = 0;
    engine::Ref<VisualShelvesLibrary> library;

    int32_t VisualVariation() const { return visualVariation; }
    void UpdateVisual() {}
    void UpdateVisualVariation(Quenlo::Bank::Resource*, int32_t) {}
    void OnChangedSector(Quenlo::Bank::Resource*) override {}

    static void Describe(engine::Schema<ShelfVisualController>& s);
};

}  // namespace Quenlo::Tillbrook::Shelves
