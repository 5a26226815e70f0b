// The wave and cap rules of the customer tuning record: they read the shelves and the expansions, which sit
// above the tuning records, so they live with the customers that use them and are handed to the record
// when this library loads.
#include "engine/core/Math.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tillbrook::Customers {

namespace {

using Singletons::CustomerSpawnWaves;
using Singletons::ExpansionManager;

class CustomerWaveRules final : public Singletons::ICustomerWaveRules {
public:
    int32_t ShelvesAboveThreshold(CustomerSpawnWaves& w) const override {
        w.shelvesAboveThreshold = Shelves::ShelvesManager::NumberOfShelvesAboveFillThreshold(
            static_cast<float>(w.shelfFillThresholdForExtraCustomer));
        return w.shelvesAboveThreshold;
    }

    int32_t MinAmountCustomers(CustomerSpawnWaves& w) const override {
        w.minAmountCustomers = w.minAmountCustomersInMarket;
        return w.minAmountCustomers;
    }

    int32_t MaxAmountCustomers(CustomerSpawnWaves& w) const override {
        w.maxAmountCustomers = w.baseMaxAmountCustomers + w.extraMaxCustomersPerShelf * ShelvesAboveThreshold(w);
        return w.maxAmountCustomers;
    }

    int32_t ExtraCustomersFromShelves(const CustomerSpawnWaves& w) const override {
        return w.extraCustomersPerShelf * ExpansionManager::NumberOfBoughtShelves();
    }

    int32_t CustomersPerWave(CustomerSpawnWaves& w) const override {
        double base = static_cast<double>(w.baseCustomersPerWave) + ExtraCustomersFromShelves(w);
        w.customersPerWave = engine::RoundToInt(static_cast<double>(w.CustomerWaveMultiplier()) * base);
        return w.customersPerWave;
    }

    int32_t WavesPerDay(CustomerSpawnWaves& w) const override {
        w.wavesPerDay =
            w.baseCustomerWavesPerDay + w.extraWavesPerExpansion * ExpansionManager::NumberOfBoughtSectors();
        return w.wavesPerDay;
    }

    int32_t TotalCustomersPerDay(CustomerSpawnWaves& w) const override {
        w.totalCustomersPerDay = CustomersPerWave(w) * WavesPerDay(w);
        return w.totalCustomersPerDay;
    }
};

const CustomerWaveRules rules;
[[maybe_unused]] const bool rulesSet = (CustomerSpawnWaves::SetRules(&rules), true);

}  // namespace

}  // namespace Quenlo::Tillbrook::Customers
