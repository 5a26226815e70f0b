// The demo market's visuals as authored: the staff's driver and clips once hired, the counter basket on the
// staff cashier's hire level, a customer's coin text, cart total and balloon, and the expansion sites' cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/NPC/NpcBehavior.h"
#include "src/game/NPC/NpcHelper.h"
#include "src/game/NPC/NpcNavMeshMovement.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Visual/CashierBasketVisual.h"
#include "src/game/Visual/ExpansionVisual.h"
#include "src/game/Visual/NpcVisuals.h"
#include "tests/game/DemoMarket.h"

namespace {

using namespace Quenlo::Tillbrook;
using Quenlo::Upgrades::Upgrade;

// gtest builds a new fixture for each test, so the demo market is loaded again for each one. The
// tests then find authored objects by component type, asset id or child path such as "Broom/Mop",
// and renaming one of those in the content breaks a lookup at run time, not at compile time.
class DemoVisualTest : public engine::testing::RuntimeTest {
protected:
    DemoVisualTest() { markettest::LoadDemoMarket(rt()); }

    // Looks up an upgrade asset and puts the id in the failure message. It doesn't hire anyone by
    // itself: the caller does that by setting the level.
    Upgrade& Hire(const char* id) {
        auto* hire = rt().Service<engine::AssetDatabase>().Find<Upgrade>(id);
        EXPECT_NE(hire, nullptr) << id;
        return *hire;
    }
    // The staff member's root with the given part, hired or not.
    template <class Part>
    engine::SceneObject* Staff() {
        // The true argument lets the search reach staff who are not active yet; the helper test
        // needs that, since it takes the object before raising the hire level.
        for (auto* npc : rt().FindObjectsOfType<NPC::NpcBehavior>(true))
            if (npc->GetComponent<Part>()) return &npc->Owner();
        return nullptr;
    }
    // Falls back to "<hidden>" when the canvas has no text or the text is disabled, so a
    // comparison with an expected label fails with a readable value.
    static std::string LabelOf(engine::SceneObject& canvas) {
        auto* text = canvas.GetComponentInChildren<engine::ui::Text>(true);
        return text && text->Enabled() ? text->text : "<hidden>";
    }
};

TEST_F(DemoVisualTest, TheHiredHelperWalksAtItsAgentsPaceCarriesBoxesAndMopsWithItsBroom) {
    auto* staff = Staff<NPC::NpcHelper>();
    ASSERT_NE(staff, nullptr);
    auto& helper = *staff;
    Hire("staff.helper").SetLevel(1);
    // Twelve frames of 1/60 s, so that the hire can activate the staff member and its visual can
    // write "MoveSpeed" before either is checked.
    rt().StepSeconds(0.2, 1.0 / 60.0);
    ASSERT_TRUE(helper.ActiveInHierarchy());
    auto* visual = helper.GetComponentInChildren<Visual::NpcVisual>();
    ASSERT_NE(visual, nullptr);
    auto& look = visual->Owner();
    auto& a = *look.GetComponent<engine::Animator>();
    auto* movement = helper.GetComponent<NPC::NpcNavMeshMovement>();
    // Compared with the agent's own speed, so the content may change the pace. The check after it
    // rules out 1, the value the driver writes when it does not follow the agent.
    EXPECT_FLOAT_EQ(a.GetFloat("MoveSpeed"), movement->AgentSpeed());
    EXPECT_GT(a.GetFloat("MoveSpeed"), 1.f) << "the first hire level's walking speed, not the default";

    // Sent walking, its walk clip bobs the body.
    movement->GoToDestination(helper.GetTransform().Position() + engine::Vec3(4.f, 0.f, 0.f));
    auto* body = look.GetTransform().Find("Body");
    ASSERT_NE(body, nullptr);
    // Starting bounds far outside the body's local height, so that the first sample replaces both.
    float low = 10.f, high = -10.f;
    // Thirty samples of two frames each cover one second of walking; sampling over time is needed
    // because a single pose can't show a bob.
    for (int i = 0; i < 30; ++i) {
        rt().StepSeconds(1.0 / 30.0, 1.0 / 60.0);
        low = std::min(low, body->LocalPosition().y);
        high = std::max(high, body->LocalPosition().y);
    }
    EXPECT_TRUE(a.GetBool("Walk"));
    EXPECT_GT(high - low, 0.04f);

    auto* parts = helper.GetComponent<NPC::NpcHelper>();
    auto* box = look.GetTransform().Find("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Owner().ActiveSelf());
    // The helper's events are raised by hand, so no real trip to the stock is needed. The box must
    // switch within the call, as no frame is stepped before the check.
    parts->OnReachedStock.Invoke();
    EXPECT_TRUE(box->Owner().ActiveSelf());
    parts->OnFilledSectorShelves.Invoke();
    EXPECT_FALSE(box->Owner().ActiveSelf());

    auto* mop = look.GetTransform().Find("Broom/Mop");
    auto* soap = look.GetTransform().Find("Broom/Soap");
    ASSERT_TRUE(mop && soap);
    parts->OnReachedPuddle.Invoke();
    // Unlike the box, the mop and soap are checked after six frames, which gives the broom's
    // animator time to act on the event.
    rt().StepSeconds(0.1, 1.0 / 60.0);
    EXPECT_TRUE(mop->Owner().ActiveSelf() && soap->Owner().ActiveSelf()) << "the broom is out while mopping";
    parts->OnCleanedPuddle.Invoke();
    rt().StepSeconds(0.1, 1.0 / 60.0);
    EXPECT_FALSE(mop->Owner().ActiveSelf() || soap->Owner().ActiveSelf());
    // Checked last so that it covers the clips played through the whole test: walking, carrying
    // and mopping.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "has no object at")) << "every clip track finds its part";
}

TEST_F(DemoVisualTest, TheCounterBasketRunsAtTheStaffCashiersSpeedLevelByLevel) {
    auto* basket = rt().FindObjectsOfType<Visual::CashierBasketVisual>().at(0);
    auto& a = *basket->Owner().GetComponent<engine::Animator>();
    auto& hire = Hire("staff.cashier");
    auto* speed = rt().Service<engine::AssetDatabase>().Find<Quenlo::Upgrades::FloatAttribute>("staff.cashier.speed");
    ASSERT_NE(speed, nullptr);
    // No frame runs between setting the level and reading "Speed", so the basket has to write it
    // while the level change is being announced.
    for (int level : {1, 2, 3}) {
        hire.SetLevel(level);
        EXPECT_FLOAT_EQ(a.GetFloat("Speed"), speed->GetValue(level)) << "level " << level;
    }
    // Were the values for levels 1 and 3 equal, the loop above could pass with a basket that had
    // stopped following the level.
    EXPECT_NE(speed->GetValue(1), speed->GetValue(3)) << "the levels differ, so the basket followed them";
}

TEST_F(DemoVisualTest, AShoppingCustomerShowsWhatItTookItsCartsTotalAndASatisfiedBalloon) {
    Customers::Customer* first = nullptr;
    int coins = 0, cartValue = 0;
    bool found = false;
    auto& anchor = rt().CreateObject("Watcher");
    Customers::Customer::OnAnySpawned.Add(&anchor, [&](Customers::Customer* c) {
        // Later spawns are ignored, so the amounts below belong to one customer. Subscribing at
        // the spawn itself means its first product can't be missed.
        if (first || !c) return;
        first = c;
        auto* routing = c->CustomerRoutingAndInteraction();
        routing->OnProductsAcquired.Add(&anchor, [&](Quenlo::Bank::Resource* product, int32_t units) {
            // The coin text shows the latest take and the cart text the running sum. Two units at
            // 5 and then one at 7 would give coins 10, then 7, and a cart value of 10, then 17.
            coins = units * product->GetComponent<Products::ProductPricesComponent>()->ProductPrice();
            cartValue += coins;
        });
        routing->OnFoundProduct.Add(&anchor, [&] { found = true; });
    });
    Singletons::MarketPhaseManager::Instance()->SetCurrentMarketPhase(Singletons::EMarketPhase::Open);
    // Waits at most 60 simulated seconds (1200 times 0.05) and stops at the first take, while the
    // coin text for it is still showing.
    for (int i = 0; i < 1200 && coins == 0; ++i) rt().StepSeconds(0.05, 1.0 / 60.0);
    ASSERT_GT(coins, 0) << "a customer took a product";
    auto& customer = first->Owner();
    EXPECT_EQ(LabelOf(customer.GetTransform().Find("CoinText")->Owner()), "+" + std::to_string(coins));
    EXPECT_EQ(LabelOf(customer.GetTransform().Find("CartText")->Owner()), "$" + std::to_string(cartValue));

    // Allows 30 more seconds; if the product was already found during the first wait, the loop
    // does not run at all.
    for (int i = 0; i < 600 && !found; ++i) rt().StepSeconds(0.05, 1.0 / 60.0);
    ASSERT_TRUE(found) << "the customer found all it wanted of a product";
    auto* point = customer.GetTransform().Find("BalloonPoint");
    ASSERT_NE(point, nullptr);
    ASSERT_GE(point->ChildCount(), 1u);
    // The newest balloon is the last child, and the count asserted above keeps the index from
    // going below zero. The name is searched for a part, so extra text around it does no harm.
    EXPECT_NE(point->Child(point->ChildCount() - 1)->Owner().Name().find("Satisfied"), std::string::npos);
    rt().StepSeconds(1.3, 1.0 / 60.0);
    EXPECT_EQ(point->ChildCount(), 0u) << "gone after its lifetime";
}

TEST_F(DemoVisualTest, EveryExpansionSiteShowsItsRemainingCostOnItsConstructionArea) {
    auto sites = rt().FindObjectsOfType<Visual::ExpansionVisual>();
    // An exact count, which also stops the loop below from passing on an empty list.
    ASSERT_EQ(sites.size(), 4u);
    for (auto* site : sites) {
        auto* buyable = site->ParentComponent();
        ASSERT_NE(buyable, nullptr);
        SCOPED_TRACE(buyable->Owner().Name());
        // The expected label uses the same KiloFormat helper, so this checks which cost is shown
        // and not how numbers are shortened.
        EXPECT_EQ(LabelOf(site->Owner().GetTransform().Find("Cost")->Owner()),
                  "$" + QenNumberExtensions::KiloFormat(buyable->CostRemaining()));
    }
}

}  // namespace
