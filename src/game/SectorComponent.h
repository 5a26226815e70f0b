// The display data of a sector product.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/Texture.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/ResourceComponent.h"

namespace Quenlo::Tillbrook {

// Accessors read the fields directly and cache nothing, so a changed field shows on the next call.
class SectorComponent : public Quenlo::Bank::ResourceComponent {
public:
    // The default factor of 1 leaves a cost multiplied by it unchanged.
    struct MultiplierCostPerMarket {
        int32_t market = 0;
        float multiplier = 1.f;
        static void Describe(engine::Schema<MultiplierCostPerMarket>& s) {
            s.Field("market", &MultiplierCostPerMarket::market)
                .Field("multiplier", &MultiplierCostPerMarket::multiplier);
        }
    };

    std::string sectorName = "NewSector";
    engine::Ref<engine::Sprite> sectorIcon;
    engine::Ref<engine::Sprite> sectorIconTiny;
    // A plain list: nothing here keeps two entries from naming the same market, or makes sure that
    // a market has one.
    std::vector<MultiplierCostPerMarket> sectorCostMultiplierPerMarket;

    const std::string& SectorName() const { return sectorName; }
    // Get can give null when no icon is set, so callers check the pointer first.
    engine::Sprite* SectorIcon() const { return sectorIcon.Get(); }
    engine::Sprite* SectorIconTiny() const { return sectorIconTiny.Get(); }

    static void Describe(engine::Schema<SectorComponent>& s);
};

}  // namespace Quenlo::Tillbrook
