// The designers' catalogue of resources.
#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Bank {

class Resource;

class Resources : public engine::DataAsset {
public:
    std::vector<engine::Ref<Resource>> resources;

    // Hands out the live list, so edits made through it change this asset.
    std::vector<engine::Ref<Resource>>& List() { return resources; }
    // Appends without a search, so adding the same resource twice lists it twice.
    void AddResourceToList(Resource* resource) { resources.emplace_back(resource); }

    static void Describe(engine::Schema<Resources>& s);
};

}  // namespace Quenlo::Bank
