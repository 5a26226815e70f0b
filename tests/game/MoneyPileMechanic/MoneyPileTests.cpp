// Money piles: the stack of banknotes that shows a pile's slot, its value label, and the pile choice.
#include <gtest/gtest.h>

#include "../MarketFixture.h"
#include "engine/core/Types.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/Generator.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/MoneyPileMechanic/IdlePile.h"
#include "src/game/MoneyPileMechanic/ItemStackVisual.h"
#include "src/game/MoneyPileMechanic/MultiMoneyPile.h"

using namespace Quenlo::Tillbrook::MoneyPileMechanic;
using engine::Vec3;

namespace {

// Changes the amount in one shared money pile and checks what the components around it make of it:
// shown notes, label text, the chosen pile, and generator income. The fixture owns the resource
// and the pile; a test hangs its component on them while the object is inactive and then wakes it.
// After that Add and Remove drive the visuals, and frames are stepped only where the start or an
// animation needs time.
class MoneyPileTest : public markettest::MarketTest {
protected:
    Quenlo::Bank::Resource* money = Product("Money");
    // Members initialise in declaration order and the slot needs `money`, so this must stay below
    // it. The slot starts empty with room for 1000.
    Quenlo::Bank::Inventory& pile = [this]() -> Quenlo::Bank::Inventory& {
        auto* p = rt().CreateObject("Pile").AddComponent<Quenlo::Bank::Inventory>();
        p->slots.push_back(Quenlo::Bank::Slot::CreateSlot(money, 0, 1000));
        return *p;
    }();

    // A stack of `items` banknotes, two per layer, over `pile`.
    MoneyPileStackVisual& Stack(int items, float valuePerItem, float speed) {
        auto& root = rt().CreateObject("Stack", &pile.GetTransform());
        root.SetActive(false);
        // The notes are in place before the stack wakes, as nothing else hands them to it. Their
        // order under the root gives their item index.
        for (int i = 0; i < items; ++i)
            rt().CreateObject("Note", &root.GetTransform()).AddComponent<engine::MeshRenderer>();
        auto* stack = root.AddComponent<MoneyPileStackVisual>();
        stack->inventory.Reset(&pile);
        // An area of 2 by 1 holds two notes of 1 by 1, and each further layer lies 0.5 higher.
        stack->stackArea = {2, 1};
        stack->itemSize = {1, 0.5f, 1};
        stack->valuePerItem = valuePerItem;
        stack->animationSpeed = speed;
        root.SetActive(true);
        return *stack;
    }

    static std::vector<bool> Shown(const MoneyPileStackVisual& s, int items) {
        std::vector<bool> out;
        for (int i = 0; i < items; ++i) out.push_back(s.IsItemShown(static_cast<size_t>(i)));
        return out;
    }
};

TEST_F(MoneyPileTest, ItemsShowWhileTheValuePerItemExceedsTheirIndexAndStackInLayers) {
    // Added before the stack exists, so the first check covers the state shown at the start, not a
    // reaction to a change.
    pile.Add(money, 25);
    auto& stack = Stack(5, 10.f, 0.f);
    rt().StepFrames(1, 0.02);
    // 25 at 10 per item is 2.5, which is above the indexes 0, 1 and 2 but not 3.
    EXPECT_EQ(Shown(stack, 5), (std::vector<bool>{true, true, true, false, false}));
    // Index 3 is the second note of the second layer: one layer up gives y 0.5, and one place
    // along gives z 1.
    EXPECT_EQ(stack.GetResourcePosition(3), Vec3(0, 0.5f, 1));
    pile.Remove(money, 25);
    EXPECT_EQ(Shown(stack, 5), (std::vector<bool>(5, false))) << "instant without an animation speed";
}

TEST_F(MoneyPileTest, EmptyingAnimatesOneItemASecondFromTheBottom) {
    pile.Add(money, 4);
    auto& stack = Stack(4, 1.f, 1.f);
    rt().StepFrames(1, 0.02);
    pile.Remove(money, 4);
    // The first note goes at once, without a frame; the later ones follow at the animation speed.
    EXPECT_EQ(Shown(stack, 4), (std::vector<bool>{false, true, true, true}));
    // 50 frames of 0.02 s make one second, enough for exactly one more note.
    rt().StepFrames(50, 0.02);
    EXPECT_EQ(Shown(stack, 4), (std::vector<bool>{false, false, true, true}));
    // A new change stops the running one and starts from what is shown now.
    pile.Add(money, 3);
    // 4 seconds are ample. Notes 2 and 3 were still shown, so the new run brings back 0 and 1 and
    // hides 3, to match an amount of 3.
    rt().StepFrames(200, 0.02);
    EXPECT_EQ(Shown(stack, 4), (std::vector<bool>{true, true, true, false}));
}

TEST_F(MoneyPileTest, ValueLabelUsesKiloFormattingAndHidesAtZero) {
    auto& labelObject = rt().CreateObject("Label", &pile.GetTransform());
    auto& balloon = rt().CreateObject("Balloon");
    auto* sprite = balloon.AddComponent<engine::SpriteRenderer>();
    labelObject.SetActive(false);
    auto* label = labelObject.AddComponent<engine::ui::Text>();
    auto* value = labelObject.AddComponent<MoneyPileValueText>();
    value->balloonSprite.Reset(sprite);
    value->valueTextPrefix = "$";
    labelObject.SetActive(true);
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(balloon.ActiveSelf());
    pile.Add(money, 999);
    // 999 is the largest amount below a thousand, so it must appear in full, with no kilo form.
    EXPECT_EQ(label->text, "$999");
    EXPECT_TRUE(balloon.ActiveSelf());
    // The expected width equals the number of characters in the label: 4 for "$999", and 2 for
    // "$0" below.
    EXPECT_FLOAT_EQ(balloon.GetTransform().LocalScale().x, 4.f);
    pile.Remove(money, 999);
    value->hideTextIfZeroValue = false;
    pile.Add(money, 0);
    // The amount stays at 0, so the label is refreshed by a direct call and the result does not
    // depend on whether adding nothing raises a change.
    value->UpdateValueText(0, 0);
    EXPECT_EQ(label->text, "$0");
    EXPECT_FLOAT_EQ(balloon.GetTransform().LocalScale().x, 2.f);
}

TEST_F(MoneyPileTest, PileChoiceByOrder) {
    auto& other = *rt().CreateObject("Other").AddComponent<Quenlo::Bank::Inventory>();
    other.slots.push_back(Quenlo::Bank::Slot::CreateSlot(money, 0, 1000));
    auto* multi = rt().CreateObject("Piles").AddComponent<MultiMoneyPile>();
    // With no piles listed there is no inventory to offer, and the set does not count as empty
    // either.
    EXPECT_EQ(multi->Inventory(), nullptr);
    EXPECT_FALSE(multi->ArePilesEmpty());
    multi->moneyPiles = {engine::Ref<Quenlo::Bank::Inventory>(&pile), engine::Ref<Quenlo::Bank::Inventory>(&other)};
    multi->pileUseOrder = MultiMoneyPile::MoneyPileUseOrder::LowestValueFirst;
    EXPECT_EQ(multi->Inventory(), &pile) << "equal piles: the first";
    pile.Add(money, 5);
    // 5 against 0: the second pile now holds the lower value.
    EXPECT_EQ(multi->Inventory(), &other);
}

TEST_F(MoneyPileTest, IdlePileFollowsItsUpgradeAndEarnsOfflineOnlyForTimeThatPassed) {
    auto* upgrade = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Idle");
    auto attribute = [this, upgrade](const char* name, std::vector<int32_t> table) {
        auto* a = rt().CreateAsset<Quenlo::Upgrades::IntAttribute>(name);
        a->Initialize(upgrade);
        a->hasStaticValues = true;
        // Indexed by upgrade level: level 0 gives 120 a minute and room for 100, level 1 gives 600
        // and 300.
        a->staticAttributeValues = std::move(table);
        return a;
    };
    auto* rate = attribute("MoneyPerMin", {120, 600});
    auto* capacity = attribute("Capacity", {100, 300});
    upgrade->attributes = {rate, capacity};

    auto& object = rt().CreateObject("Idle Pile");
    object.SetActive(false);
    auto* generator = object.AddComponent<Quenlo::Bank::Generator>();
    generator->inventory.Reset(&pile);
    auto* idle = object.AddComponent<IdlePile>();
    idle->generator.Reset(generator);
    idle->moneyPerMinAttribute.Reset(rate);
    idle->capacityAttribute.Reset(capacity);
    object.SetActive(true);
    EXPECT_EQ(generator->Gain(), 2) << "120 a minute is 2 a tick of one second";
    // The capacity attribute replaces the 1000 that the fixture gave the slot.
    EXPECT_EQ(pile.MaxAmount(), 100);

    // 30 s at 2 a second is 60.
    idle->ApplyIncomeEarnedOffline(30.f);
    EXPECT_EQ(pile.Amount(), 60);
    idle->ApplyIncomeEarnedOffline(-3600.f);
    EXPECT_EQ(pile.Amount(), 60) << "a clock set back earns nothing and takes nothing";
    // An hour would earn 7200, but only 40 more fit.
    idle->ApplyIncomeEarnedOffline(3600.f);
    EXPECT_EQ(pile.Amount(), 100) << "capped at the pile's capacity";

    upgrade->IncreaseLevel();
    // 600 a minute is 10 a second. Both values change within the level call, without a frame.
    EXPECT_EQ(generator->Gain(), 10);
    EXPECT_EQ(pile.MaxAmount(), 300);
}

}  // namespace
