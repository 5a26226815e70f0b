/*
 * Checks that bank resources and inventories can be written as JSON content and work once loaded.
 * Assets go in first, then a template whose slot refers to one of them by id; a copy of the
 * template is placed in the scene and used. The last part loads a faulty document, so the check
 * for an empty problem list has to come before it.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/ResourceComponent.h"

namespace bank_test {
namespace {

using Quenlo::Bank::Inventory;
using Quenlo::Bank::Resource;

class BankContentTest : public engine::testing::RuntimeTest {};

TEST_F(BankContentTest, ResourcesAndInventoriesAreAuthoredInContent) {
    auto& assets = rt().Service<engine::AssetDatabase>();
    // Money and its hud refer to each other, and money names the hud before the hud is defined, so
    // references must resolve regardless of order within the document.
    assets.AddAssetDocument(R"([
        {"type": "Quenlo.Bank.Resource", "id": "bank.money", "name": "Money",
         "fields": {"initialValue": 25, "components": ["bank.money.hud"]}},
        {"type": "Quenlo.Bank.UIResourceComponent", "id": "bank.money.hud", "name": "Hud",
         "fields": {"resource": "bank.money"}},
        {"type": "Quenlo.Bank.Resource", "id": "bank.apples", "name": "Apples"}
    ])",
                            "bank/resources.json");
    engine::SceneObject* shelf = assets.AddTemplateDocument(R"({
        "id": "shelf", "name": "Shelf",
        "components": [{"type": "Quenlo.Bank.Inventory",
                        "fields": {"addOrder": "LowestValueFirst", "removeSlotIfEmpty": true,
                                   "slots": [{"amount": 2, "maxAmount": 6, "resource": "bank.apples"}]}}]
    })",
                                                            "templates/shelf.json");
    EXPECT_TRUE(assets.Problems().empty());

    auto* money = assets.Find<Resource>("bank.money");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->CurrentValue(), 25);
    ASSERT_NE(money->UIResourceComponent(), nullptr);
    EXPECT_EQ(money->UIResourceComponent()->Resource(), money);

    ASSERT_NE(shelf, nullptr);
    engine::SceneObject* placed = rt().Instantiate(*shelf);
    ASSERT_NE(placed, nullptr);
    auto* inventory = placed->GetComponent<Inventory>();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->addOrder, Inventory::AddOrder::LowestValueFirst);
    EXPECT_TRUE(inventory->removeSlotIfEmpty);
    auto* apples = assets.Find<Resource>("bank.apples");
    // The slot starts at 2 of at most 6, so only 4 of the 10 fit: 6 are left over and the slot
    // ends full at 6.
    EXPECT_EQ(inventory->Add(apples, 10), 6);
    EXPECT_EQ(inventory->GetAmountOf(apples), 6);

    // The template's own slots are untouched by the copy's adds.
    EXPECT_EQ(shelf->GetComponent<Inventory>()->Amount(), 2);

    // A misspelt order is reported with its place, and loses nothing else.
    assets.AddTemplateDocument(R"({"id": "bad", "name": "Bad",
        "components": [{"type": "Quenlo.Bank.Inventory", "fields": {"removeOrder": "Biggest"}}]})",
                               "templates/bad.json");
    // An assertion rather than an expectation, because calling back() on an empty list is
    // undefined.
    ASSERT_FALSE(assets.Problems().empty());
    EXPECT_NE(assets.Problems().back().reason.find("unknown enum value 'Biggest'"), std::string::npos);
}

}  // namespace
}  // namespace bank_test
