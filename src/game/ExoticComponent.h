// Marks an exotic product; a customer's cart takes it under its sector resource.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/ResourceComponent.h"

namespace Quenlo::Tillbrook {

class ExoticComponent : public Quenlo::Bank::ResourceComponent {
public:
    engine::Ref<Quenlo::Bank::Resource> SectorResource;

    static void Describe(engine::Schema<ExoticComponent>& s) {
        s.Field("SectorResource", &ExoticComponent::SectorResource);
    }
};

}  // namespace Quenlo::Tillbrook
