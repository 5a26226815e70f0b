/*
 * Finds the scene object that stands for a resource on a shelf. Entries tie one resource to a list
 * of variations; the lookup scans them in order and picks a variation by index. The Describe
 * methods name the fields that the schema knows.
 */
#include "src/game/Shelves/VisualShelvesLibrary.h"
#include "engine/core/Types.h"

#include <algorithm>

namespace Quenlo::Tillbrook::Shelves {

void VisualsForResource::Describe(engine::Schema<VisualsForResource>& s) {
    s.Field("resource", &VisualsForResource::resource).Field("variations", &VisualsForResource::variations);
}

bool VisualShelvesLibrary::TryGetVisualObject(const Quenlo::Bank::Resource* resource, int32_t variation,
                                              engine::SceneObject*& visualObject) const {
    visualObject = nullptr;
    for (auto& entry : visuals) {
        // The first entry for the resource decides, even when it has no variations; a later one
        // for the same resource is not reached.
        if (entry.resource.Get() != resource) continue;
        if (entry.variations.empty()) return false;
        const auto last = static_cast<int32_t>(entry.variations.size()) - 1;
        // An index out of range goes to the nearest end: of 3 variations, 5 gives the last (2) and
        // -1 gives the first (0).
        visualObject = entry.variations[static_cast<size_t>(std::clamp(variation, 0, last))].Get();
        return true;
    }
    return false;
}

void VisualShelvesLibrary::Describe(engine::Schema<VisualShelvesLibrary>& s) {
    s.Field("visuals", &VisualShelvesLibrary::visuals);
}

void ShelfVisualController::Describe(engine::Schema<ShelfVisualController>& s) {
    s.Field("inventory", &ShelfVisualController::inventory)
        .Field("visuals", &ShelfVisualController::visuals)
        .Field("visualVariation", &ShelfVisualController::visualVariation)
        .Field("library", &ShelfVisualController::library);
}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::VisualShelvesLibrary, "Quenlo.Tillbrook.Shelves.VisualShelvesLibrary",
                     engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::ShelfVisualController,
                     "Quenlo.Tillbrook.Shelves.ShelfVisualController", engine::Behaviour)
