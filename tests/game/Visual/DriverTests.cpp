// The character drivers: which controller parameters each writes after the events it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomerMovementNavmesh.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/NPC/NpcCashier.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Player/PlayerJoystickMovement.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Visual/CashierBasketVisual.h"
#include "src/game/Visual/CustomerVisuals.h"
#include "src/game/Visual/ObjectVisuals.h"
#include "src/game/Visual/PlayerVisual.h"
#include "tests/game/MarketFixture.h"

namespace {

using namespace Quenlo::Tillbrook::Visual;
using Quenlo::Tillbrook::Cashier::CashierBehavior;
using Quenlo::Tillbrook::Interactables::DirtClumpBehavior;
using Quenlo::Tillbrook::Player::PlayerGrab;
using Quenlo::Tillbrook::Player::PlayerJoystickMovement;
using Quenlo::Tillbrook::Player::PlayerManager;

// One row: what happens, then the parameter and the value it must read ("trigger" rows read whether it is set).
struct Row {
    std::string what;
    std::function<void()> act;
    std::string parameter;
    bool expected;
};

class DriverTest : public markettest::MarketTest {
protected:
    engine::AnimatorController* Controller(const std::vector<std::string>& bools,
                                           const std::vector<std::string>& triggers,
                                           const std::vector<std::string>& floats = {}) {
        auto* c = rt().CreateAsset<engine::AnimatorController>("Controller");
        for (auto& n : bools) c->parameters.push_back({n, engine::AnimatorParameterType::Bool});
        for (auto& n : triggers) c->parameters.push_back({n, engine::AnimatorParameterType::Trigger});
        for (auto& n : floats) c->parameters.push_back({n, engine::AnimatorParameterType::Float});
        return c;
    }
    engine::SceneObject& Animated(const std::string& name, engine::AnimatorController* c,
                                  engine::Transform* parent = nullptr) {
        auto& o = rt().CreateDormantObject(name, parent, *rt().ActiveScene());
        o.AddComponent<engine::Animator>()->controller.Reset(c);
        return o;
    }
    static bool Read(engine::Animator& a, const std::string& name) {
        for (auto& p : a.Parameters())
            if (p.name == name && p.type == engine::AnimatorParameterType::Trigger) return a.IsTriggerSet(name);
        return a.GetBool(name);
    }
    void Run(engine::Animator& a, const std::vector<Row>& rows) {
        for (auto& row : rows) {
            row.act();
            EXPECT_EQ(Read(a, row.parameter), row.expected) << row.what << " -> " << row.parameter;
        }
    }
};

TEST_F(DriverTest, TheAvatarsParametersFollowWhatThePlayerDoes) {
    auto* hub = rt().CreateAsset<Quenlo::Monetizations::Monetization>("Ads");
    auto* offer = rt().CreateAsset<Quenlo::Monetizations::InterstitialAd>("RewardedInterstitial");
    offer->isRewarded = true;
    hub->ads.emplace_back(offer);
    auto& anchor = rt().CreateDormantObject("Anchor", nullptr, *rt().ActiveScene());
    anchor.AddComponent<Quenlo::Monetizations::MonetizationAnchor>()->monetization.Reset(hub);
    auto& avatar = Animated(
        "Avatar", Controller({"Walk", "Grab", "Swim", "Win", "Lose", "Cashier", "Clean"}, {"Wave"}, {"MoveSpeed"}));
    auto* visual = avatar.AddComponent<PlayerVisual>();
    rt().BringToLife({&anchor, &avatar});
    rt().Step(0.02);
    auto& a = *avatar.GetComponent<engine::Animator>();

    Run(a, {
               {"moving", [] { PlayerJoystickMovement::OnToggledMoving.Invoke(true); }, "Walk", true},
               {"stopped", [] { PlayerJoystickMovement::OnToggledMoving.Invoke(false); }, "Walk", false},
               {"grab", [] { PlayerGrab::OnAboutToGrab.Invoke(); }, "Grab", true},
               {"toss leaving boxes", [] { PlayerGrab::OnAboutToThrow.Invoke(true); }, "Grab", true},
               {"toss of the last box", [] { PlayerGrab::OnAboutToThrow.Invoke(false); }, "Grab", false},
               {"wave away from a counter", [] { CashierBehavior::OnAnyCustomerLeftQueue.Invoke(); }, "Wave", false},
               {"at a counter", [] { CashierBehavior::OnPlayerInAnyCashier.Invoke(); }, "Cashier", true},
               {"customer leaves the queue", [] { CashierBehavior::OnAnyCustomerLeftQueue.Invoke(); }, "Wave", true},
               {"left the counter", [] { CashierBehavior::OnPlayerLeftAnyCashier.Invoke(); }, "Cashier", false},
               {"pending wave cleared", [] {}, "Wave", false},
               {"cleaning", [] { DirtClumpBehavior::OnPlayerCleaning.Invoke(); }, "Clean", true},
               {"stopped cleaning", [] { DirtClumpBehavior::OnPlayerStoppedCleaning.Invoke(); }, "Clean", false},
               {"level won", [] { Quenlo::Levels::WinState::OnWin.Invoke(); }, "Win", true},
               {"offer ended", [offer] { offer->OnEnd.Invoke(); }, "Win", false},  // even after a level win
               {"offer popup", [] { Quenlo::Tillbrook::Ads::MonetizationHelper::OnShowRewardablePopup.Invoke(); },
                "Win", true},
               {"level lost", [] { Quenlo::Levels::LoseState::OnLose.Invoke(); }, "Lose", true},
           });
    EXPECT_FALSE(visual->InCashier());

    // Each swim raise moves the visual once, with no memory of the state before.
    const float y = avatar.GetTransform().Position().y;
    PlayerManager::OnChangedSwimState.Invoke(false, true);
    PlayerManager::OnChangedSwimState.Invoke(true, true);
    EXPECT_TRUE(a.GetBool("Swim"));
    EXPECT_FLOAT_EQ(avatar.GetTransform().Position().y, y - 5.f);
    PlayerManager::OnChangedSwimState.Invoke(true, false);
    EXPECT_FALSE(a.GetBool("Swim"));
    EXPECT_FLOAT_EQ(avatar.GetTransform().Position().y, y - 2.5f);

    // Without a player's movement part the speed falls back to 1.
    a.SetFloat("MoveSpeed", 0.f);
    rt().Step(0.02);
    EXPECT_FLOAT_EQ(a.GetFloat("MoveSpeed"), 1.f);
}

TEST_F(DriverTest, ACustomersPropsFollowItsVisitAndItsCartOnlyWhenItHasOne) {
    using namespace Quenlo::Tillbrook::Customers;
    for (bool withCart : {false, true}) {
        SCOPED_TRACE(withCart ? "with a cart" : "without a cart");
        auto& root = rt().CreateDormantObject("Customer", nullptr, *rt().ActiveScene());
        auto* customer = root.AddComponent<Customer>();
        auto* movement = root.AddComponent<CustomerMovementNavmesh>();
        auto* routing = root.AddComponent<CustomerRoutingAndInteraction>();
        auto& body = Animated("Body", Controller({"Walk", "Car", "Carry"}, {"Give"}), &root.GetTransform());
        auto* visual = body.AddComponent<CustomerVisual>();
        auto prop = [&](const char* name) {
            auto& o = rt().CreateDormantObject(name, &root.GetTransform(), *rt().ActiveScene());
            return &o;
        };
        auto *empty = prop("Empty"), *full = prop("Full"), *bag = prop("Bag"), *car = prop("Car");
        visual->emptyBasket.Reset(empty);
        visual->fullBasket.Reset(full);
        visual->shoppingBag.Reset(bag);
        if (withCart) visual->marketCar.Reset(car);
        auto& a = *body.GetComponent<engine::Animator>();
        a.SetBool("Car", true);  // so the reset at creation shows
        rt().BringToLife(root);

        EXPECT_TRUE(empty->ActiveSelf());
        EXPECT_FALSE(full->ActiveSelf() || bag->ActiveSelf());
        EXPECT_EQ(a.GetBool("Car"), !withCart);  // written false at creation only with a cart
        Run(a, {
                   {"walking", [&] { movement->OnToggledMoving.Invoke(true); }, "Walk", true},
                   {"goes shopping", [&] { routing->OnGoShopping.Invoke(); }, "Car", true},
                   {"served", [&] { customer->OnAttend.Invoke(nullptr); }, "Give", true},
                   {"paid", [&] { customer->OnFinishedPayingCashier.Invoke(nullptr); }, "Carry", true},
               });
        EXPECT_TRUE(!withCart || car->ActiveSelf());  // a cart: hidden at creation, shown when shopping starts
        EXPECT_TRUE(bag->ActiveSelf());
        EXPECT_FALSE(empty->ActiveSelf() || full->ActiveSelf());
        visual->GiveBasket();
        EXPECT_FALSE(a.GetBool("Carry"));
    }
}

TEST_F(DriverTest, TheCounterBasketMovesPerCustomerAndShowsTheSpeedUpOnlyWithAStaffCashierServing) {
    auto& counterObject = rt().CreateDormantObject("Counter", nullptr, *rt().ActiveScene());
    auto* counter = counterObject.AddComponent<CashierBehavior>();
    auto& basket = Animated("Basket", Controller({}, {"Open"}, {"Speed"}), &counterObject.GetTransform());
    auto* visual = basket.AddComponent<CashierBasketVisual>();
    auto& vfx = rt().CreateDormantObject("SpeedUp", &basket.GetTransform(), *rt().ActiveScene());
    vfx.SetActive(false);
    visual->speedUpVfx.Reset(&vfx);
    rt().BringToLife(counterObject);
    auto& a = *basket.GetComponent<engine::Animator>();

    counter->OnCustomerBeingAttended.Invoke();
    EXPECT_TRUE(a.IsTriggerSet("Open"));

    // First at an empty counter: no speed-up; and without a staff cashier no speed is written.
    a.SetFloat("Speed", -1.f);
    counter->OnPlayerInCashier.Invoke();
    EXPECT_TRUE(visual->IsPlayerHelping());
    EXPECT_FALSE(vfx.ActiveSelf());
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), -1.f);
    counter->OnPlayerLeftCashier.Invoke();

    // A staff cashier already serving: the player's arrival shows it and runs at the player's speed.
    auto& staff = rt().CreateObject("Staff");
    visual->npcCashier.Reset(staff.AddComponent<Quenlo::Tillbrook::NPC::NpcCashier>());
    counter->SetCashiersHere(1);
    counter->OnPlayerInCashier.Invoke();
    EXPECT_TRUE(vfx.ActiveSelf());
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), CashierBehavior::CashierParams().speedMultiplierForPlayer);
    counter->OnPlayerLeftCashier.Invoke();
    EXPECT_FALSE(vfx.ActiveSelf());
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.f);  // the staff cashier's own speed
}

TEST_F(DriverTest, ThePlayersBroomIsOutWhileCleaning) {
    auto& broom = Animated("Broom", Controller({"Open"}, {}));
    auto& soap = rt().CreateDormantObject("Soap", &broom.GetTransform(), *rt().ActiveScene());
    soap.SetActive(false);
    broom.AddComponent<BroomVisual>()->soapFx.Reset(&soap);
    rt().BringToLife(broom);
    auto& a = *broom.GetComponent<engine::Animator>();
    Run(a, {{"cleaning", [] { DirtClumpBehavior::OnPlayerCleaning.Invoke(); }, "Open", true}});
    EXPECT_TRUE(soap.ActiveSelf());
    Run(a, {{"stopped", [] { DirtClumpBehavior::OnPlayerStoppedCleaning.Invoke(); }, "Open", false}});
    EXPECT_FALSE(soap.ActiveSelf());
}

}  // namespace
