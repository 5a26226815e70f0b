// The run-time set asset: unique items kept in the order added, and its integer form as content names it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/testing/Testing.h"
#include "src/game/RuntimeSet.h"

namespace {

// Checks that the set reports through its return values whether an add or remove changed it, and
// that its integer form is found in the type registry under its content name; the registered form
// is abstract, so the empty subclass gives the test a concrete asset to create.
class PriceSet : public Quenlo::Tillbrook::_NewStuff::RuntimeSet<int32_t> {};
class RuntimeSetTest : public engine::testing::RuntimeTest {};

TEST_F(RuntimeSetTest, KeepsItsItemsUnique) {
    auto* set = rt().CreateAsset<PriceSet>("Prices");
    EXPECT_TRUE(set->IsNullOrEmpty());
    EXPECT_TRUE(set->Add(100));
    EXPECT_TRUE(set->Add(250));
    EXPECT_FALSE(set->Add(100));
    // The refused second 100 neither adds an entry nor moves the first one.
    EXPECT_EQ(set->Items(), (std::vector<int32_t>{100, 250}));
    EXPECT_FALSE(set->Remove(7));
    EXPECT_TRUE(set->Remove(100));
    EXPECT_EQ(set->Items(), (std::vector<int32_t>{250}));
    EXPECT_FALSE(set->IsNullOrEmpty());
}

TEST(RuntimeSetTypeTest, TheIntegerSetIsRegisteredAbstractWithItsItems) {
    const auto* type = engine::TypeRegistry::Find("Quenlo.Tillbrook._NewStuff.RuntimeSet<Int32>");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsAbstract());
    EXPECT_NE(type->FindField("items"), nullptr);
}

}  // namespace
