// The customer wave and cap formulas over shelf fills, bought shelves and sectors and the wave multiplier;
// each read also writes the last-computed fields.
#include <gtest/gtest.h>

#include <vector>

#include "../MarketFixture.h"
#include "src/game/Singletons/ExpansionManager.h"

using Quenlo::Tillbrook::Singletons::CustomerSpawnWaves;
using Quenlo::Tillbrook::Singletons::ExpansionManager;

namespace {

// Checks customer numbers as a table of inputs and expected results, then the fallbacks outside
// the table. Each row fills shelves, sets the expansion counts and tuning, and calls the formulas
// before reading the fields they leave behind. Two results grow separately: well-filled shelves
// raise the cap on customers, while bought shelves and the multiplier raise the size of a wave.
struct WaveCase {
    const char* name;
    std::vector<int> shelfUnits;  // units on 20-place shelves
    int boughtShelves;
    int boughtSectors;
    float multiplier;
    int extraWavesPerExpansion;
    // Expected results. The cap is 4 plus shelvesAbove, so two well-filled shelves give 6, and
    // total is perWave times waves.
    int shelvesAbove, maxCustomers, perWave, waves, total;
};

using WaveTuningTest = markettest::MarketTest;

class CustomerSpawnWavesTest : public markettest::MarketTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(CustomerSpawnWavesTest, FormulasFollowShelvesExpansionsAndMultiplier) {
    const WaveCase& c = GetParam();
    // Both managers must exist before shelves are added and counts are set, because the formulas
    // take their inputs from them.
    Add<Quenlo::Tillbrook::Shelves::ShelvesManager>("Shelves");
    Add<ExpansionManager>("Expansions");
    auto* product = Product("Apples");
    for (int units : c.shelfUnits) AddShelf(product, 20, units);
    ExpansionManager::SetNumberOfBoughtShelves(c.boughtShelves);
    ExpansionManager::SetNumberOfBoughtSectors(c.boughtSectors);
    CustomerSpawnWaves& waves = tuning->customerSpawnWaves;
    waves.SetCustomerWaveMultiplier(c.multiplier);
    waves.extraWavesPerExpansion = c.extraWavesPerExpansion;

    // The call comes before the field checks because it is what fills shelvesAboveThreshold and
    // maxAmountCustomers. TotalCustomersPerDay does the same for the three wave fields.
    EXPECT_EQ(waves.MaxAmountCustomers(), c.maxCustomers);
    EXPECT_EQ(waves.shelvesAboveThreshold, c.shelvesAbove);
    EXPECT_EQ(waves.maxAmountCustomers, c.maxCustomers);
    EXPECT_EQ(waves.TotalCustomersPerDay(), c.total);
    EXPECT_EQ(waves.customersPerWave, c.perWave);
    EXPECT_EQ(waves.wavesPerDay, c.waves);
    EXPECT_EQ(waves.totalCustomersPerDay, c.total);
    EXPECT_EQ(waves.ExtraCustomersFromShelves(), c.boughtShelves);
}

// In the last row one bought shelf makes a wave of 4 + 1 = 5, three sectors at 2 extra waves each
// make 1 + 3 x 2 = 7 waves, and the day totals 5 x 7 = 35. The row names become test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, CustomerSpawnWavesTest,
                         ::testing::Values(WaveCase{"Defaults", {}, 0, 0, 1.f, 0, 0, 4, 4, 1, 4},
                                           // 17 of 20 is exactly 85 percent and counts; 16 does not.
                                           WaveCase{"WellFilledShelves", {17, 16, 20}, 0, 0, 1.f, 0, 2, 6, 4, 1, 4},
                                           WaveCase{"OneBoughtShelfDoubleWave", {}, 1, 0, 2.f, 0, 0, 4, 10, 1, 10},
                                           // 4 x 1.125 = 4.5 rounds to the even 4; 6 x 1.25 = 7.5 rounds to the even 8.
                                           WaveCase{"HalfRoundsDown", {}, 0, 0, 1.125f, 0, 0, 4, 4, 1, 4},
                                           WaveCase{"HalfRoundsUp", {}, 2, 0, 1.25f, 0, 0, 4, 8, 1, 8},
                                           WaveCase{"MultiplierBelowOneReadsOne", {20}, 0, 0, 0.5f, 0, 1, 5, 4, 1, 4},
                                           WaveCase{"ExtraWavesPerSector", {}, 1, 3, 1.f, 2, 0, 4, 5, 7, 35}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WaveTuningTest, WaveFormulasWithoutManagersUseTheBaseValues) {
    CustomerSpawnWaves& waves = tuning->customerSpawnWaves;
    EXPECT_EQ(waves.MaxAmountCustomers(), 4);
    EXPECT_EQ(waves.TotalCustomersPerDay(), 4);
    // Written straight to the field, bypassing the setter, to show that the getter itself raises
    // values below 1.
    waves.customerWaveMultiplier = 0.5f;
    EXPECT_FLOAT_EQ(waves.CustomerWaveMultiplier(), 1.f);
}

// With two presets, index 7 lands on the last and -2 on the first. Each preset's first two values
// are equal, which makes the random result exact. An empty list gives a delay of 1.
TEST_F(WaveTuningTest, SpawnDelayComesFromTheSelectedPresetClampedIntoTheList) {
    CustomerSpawnWaves& waves = tuning->customerSpawnWaves;
    waves.spawnDelayPresets = {{2.f, 2.f, 5.f}, {3.f, 3.f, 5.f}};
    waves.selectedSpawnDelayPreset = 7;
    EXPECT_FLOAT_EQ(waves.RandomSpawnDelay(), 3.f);
    waves.selectedSpawnDelayPreset = -2;
    EXPECT_FLOAT_EQ(waves.RandomSpawnDelay(), 2.f);
    waves.spawnDelayPresets.clear();
    EXPECT_FLOAT_EQ(waves.RandomSpawnDelay(), 1.f);
}

}  // namespace
