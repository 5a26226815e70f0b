// The character drivers: which controller parameters each writes after the events it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomerMovementNavmesh.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Market/ABSetter.h"
#include "src/game/NPC/NpcBehavior.h"
#include "src/game/NPC/NpcCashier.h"
#include "src/game/NPC/NpcHelper.h"
#include "src/game/NPC/NpcNavMeshMovement.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Player/PlayerJoystickMovement.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Singletons/NpcManager.h"
#include "src/game/Visual/CashierBasketVisual.h"
#include "src/game/Visual/CustomerVisuals.h"
#include "src/game/Visual/NpcVisuals.h"
#include "src/game/Visual/ObjectVisuals.h"
#include "src/game/Visual/PlayerVisual.h"
#include "tests/game/MarketFixture.h"

namespace {

using namespace Quenlo::Tillbrook::Visual;
using Quenlo::Tillbrook::Cashier::CashierBehavior;
using Quenlo::Tillbrook::Interactables::DirtClumpBehavior;
using Quenlo::Tillbrook::NPC::NpcBehavior;
using Quenlo::Tillbrook::NPC::NpcCashier;
using Quenlo::Tillbrook::NPC::NpcHelper;
using Quenlo::Tillbrook::NPC::NpcNavMeshMovement;
using Quenlo::Tillbrook::Player::PlayerGrab;
using Quenlo::Tillbrook::Player::PlayerJoystickMovement;
using Quenlo::Tillbrook::Player::PlayerManager;

// One row: what happens, then the parameter and the value it must read ("trigger" rows read whether it is set).
struct Row {
    // Printed with the parameter name when the row fails, which is the quickest way to tell rows
    // on the same parameter apart.
    std::string what;
    // Runs just before the parameter is read. It may be empty, in which case the row checks what
    // the earlier rows left behind.
    std::function<void()> act;
    std::string parameter;
    bool expected;
};

// The tests here build small objects in code instead of loading market content. The usual order is
// to create an object dormant, add its parts and set its references, bring it to life, raise the
// parts' events by hand and then read the animator. Setting references before the object lives
// matters, because the visuals act on some of them at creation or on enabling.
class DriverTest : public markettest::MarketTest {
protected:
    // Makes a separate controller per call, declaring just the parameters the test needs, so that
    // animators in the same test don't share one definition.
    engine::AnimatorController* Controller(const std::vector<std::string>& bools,
                                           const std::vector<std::string>& triggers,
                                           const std::vector<std::string>& floats = {}) {
        auto* c = rt().CreateAsset<engine::AnimatorController>("Controller");
        for (auto& n : bools) c->parameters.push_back({n, engine::AnimatorParameterType::Bool});
        for (auto& n : triggers) c->parameters.push_back({n, engine::AnimatorParameterType::Trigger});
        for (auto& n : floats) c->parameters.push_back({n, engine::AnimatorParameterType::Float});
        return c;
    }
    // Returns the object still dormant so the caller can add the visual and fill in its fields. It
    // does nothing until the caller brings it, or the root above it, to life.
    engine::SceneObject& Animated(const std::string& name, engine::AnimatorController* c,
                                  engine::Transform* parent = nullptr) {
        auto& o = rt().CreateDormantObject(name, parent, *rt().ActiveScene());
        o.AddComponent<engine::Animator>()->controller.Reset(c);
        return o;
    }
    static engine::Animator& Anim(engine::SceneObject& o) { return *o.GetComponent<engine::Animator>(); }
    // Picks the query by the declared type: a trigger reads as whether it is pending, and anything
    // else as a bool. Floats don't go through here; the tests compare them with GetFloat.
    static bool Read(engine::Animator& a, const std::string& name) {
        for (auto& p : a.Parameters())
            if (p.name == name && p.type == engine::AnimatorParameterType::Trigger) return a.IsTriggerSet(name);
        return a.GetBool(name);
    }
    // Rows share one animator and build on each other, so their order is part of the test. No
    // frame is stepped between them: the driver must write during the event itself, and a trigger
    // that has been set is still pending when it is read. A failing row does not stop the rest.
    void Run(engine::Animator& a, const std::vector<Row>& rows) {
        for (auto& row : rows) {
            row.act();
            EXPECT_EQ(Read(a, row.parameter), row.expected) << row.what << " -> " << row.parameter;
        }
    }

    // A dormant staff member with an agent and the given parts; its look is a child with its own controller.
    engine::SceneObject& Staff(bool walks, bool helps, bool serves) {
        auto& root = rt().CreateDormantObject("Staff", nullptr, *rt().ActiveScene());
        root.AddComponent<engine::NavMeshAgent>();
        root.AddComponent<NpcBehavior>();
        // The three flags are independent, so a test can leave a part out and see how the visual
        // copes. The agent and the NpcBehavior are added in either case.
        if (walks) root.AddComponent<NpcNavMeshMovement>();
        if (helps) root.AddComponent<NpcHelper>();
        if (serves) root.AddComponent<NpcCashier>();
        return root;
    }
};

TEST_F(DriverTest, TheAvatarsParametersFollowWhatThePlayerDoes) {
    auto* hub = rt().CreateAsset<Quenlo::Monetizations::Monetization>("Ads");
    auto* offer = rt().CreateAsset<Quenlo::Monetizations::InterstitialAd>("RewardedInterstitial");
    offer->isRewarded = true;
    // The hub and its rewarded offer are complete before the anchor and the avatar come to life,
    // so the visual can find the offer whose end it must hear. The anchor is also listed ahead of
    // the avatar.
    hub->ads.emplace_back(offer);
    auto& anchor = rt().CreateDormantObject("Anchor", nullptr, *rt().ActiveScene());
    anchor.AddComponent<Quenlo::Monetizations::MonetizationAnchor>()->monetization.Reset(hub);
    auto& avatar = Animated(
        "Avatar", Controller({"Walk", "Grab", "Swim", "Win", "Lose", "Cashier", "Clean"}, {"Wave"}, {"MoveSpeed"}));
    auto* visual = avatar.AddComponent<PlayerVisual>();
    rt().BringToLife({&anchor, &avatar});
    rt().Step(0.02);
    auto& a = *avatar.GetComponent<engine::Animator>();

    // Several rows only mean something after the one before. "stopped" needs the true left by
    // "moving", and the wave row at the counter needs the arrival just before it. The flag given
    // to OnAboutToThrow tells whether boxes remain, so "Grab" stays on with true and goes off with
    // false. Leaving the counter must also clear the wave still pending there, which the empty row
    // reads.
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
    // Entering lowers the avatar by 2.5 and leaving raises it by 2.5. The second raise reports
    // swimming before and after, yet still moves it, so the height goes from y to y - 2.5, to y -
    // 5, and back to y - 2.5 on leaving.
    PlayerManager::OnChangedSwimState.Invoke(false, true);
    PlayerManager::OnChangedSwimState.Invoke(true, true);
    EXPECT_TRUE(a.GetBool("Swim"));
    EXPECT_FLOAT_EQ(avatar.GetTransform().Position().y, y - 5.f);
    PlayerManager::OnChangedSwimState.Invoke(true, false);
    EXPECT_FALSE(a.GetBool("Swim"));
    EXPECT_FLOAT_EQ(avatar.GetTransform().Position().y, y - 2.5f);

    // Without a player's movement part the speed falls back to 1.
    a.SetFloat("MoveSpeed", 0.f);
    // The 0 written just before can't be mistaken for the fallback, so reading 1 proves that this
    // step wrote the speed.
    rt().Step(0.02);
    EXPECT_FLOAT_EQ(a.GetFloat("MoveSpeed"), 1.f);
}

TEST_F(DriverTest, ACustomersPropsFollowItsVisitAndItsCartOnlyWhenItHasOne) {
    using namespace Quenlo::Tillbrook::Customers;
    // Both customers stay in the scene, but the events used here belong to the instance, so the
    // first doesn't react to what the second one is told.
    for (bool withCart : {false, true}) {
        SCOPED_TRACE(withCart ? "with a cart" : "without a cart");
        auto& root = rt().CreateDormantObject("Customer", nullptr, *rt().ActiveScene());
        auto* customer = root.AddComponent<Customer>();
        auto* movement = root.AddComponent<CustomerMovementNavmesh>();
        auto* routing = root.AddComponent<CustomerRoutingAndInteraction>();
        auto& body = Animated("Body", Controller({"Walk", "Car", "Carry"}, {"Give"}), &root.GetTransform());
        auto* visual = body.AddComponent<CustomerVisual>();
        // Props are children of the customer's root, so bringing the root to life brings them up
        // together with the body.
        auto prop = [&](const char* name) {
            auto& o = rt().CreateDormantObject(name, &root.GetTransform(), *rt().ActiveScene());
            return &o;
        };
        auto *empty = prop("Empty"), *full = prop("Full"), *bag = prop("Bag"), *car = prop("Car");
        visual->emptyBasket.Reset(empty);
        visual->fullBasket.Reset(full);
        visual->shoppingBag.Reset(bag);
        // The car object exists in both rounds; what makes a customer cartless is that the visual
        // has no reference to it.
        if (withCart) visual->marketCar.Reset(car);
        auto& a = *body.GetComponent<engine::Animator>();
        a.SetBool("Car", true);  // so the reset at creation shows
        rt().BringToLife(root);

        EXPECT_TRUE(empty->ActiveSelf());
        EXPECT_FALSE(full->ActiveSelf() || bag->ActiveSelf());
        EXPECT_EQ(a.GetBool("Car"), !withCart);  // written false at creation only with a cart
        // Without a cart, the "goes shopping" row already holds from the value set before
        // creation; with one, "Car" was reset to false and the event has to turn it on. The null
        // arguments show that the visual reacts to the event without needing its payload.
        Run(a, {
                   {"walking", [&] { movement->OnToggledMoving.Invoke(true); }, "Walk", true},
                   {"goes shopping", [&] { routing->OnGoShopping.Invoke(); }, "Car", true},
                   {"served", [&] { customer->OnAttend.Invoke(nullptr); }, "Give", true},
                   {"paid", [&] { customer->OnFinishedPayingCashier.Invoke(nullptr); }, "Carry", true},
               });
        EXPECT_TRUE(!withCart || car->ActiveSelf());  // a cart: hidden at creation, shown when shopping starts
        EXPECT_TRUE(bag->ActiveSelf());
        // By now the bag has replaced both baskets, so neither of them may still be showing.
        EXPECT_FALSE(empty->ActiveSelf() || full->ActiveSelf());
        // Ends the carrying that payment started. It is called directly here, with no event in
        // between.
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
    // The basket is a child of the counter, so this one call brings up both, after the effect has
    // been hidden and assigned.
    rt().BringToLife(counterObject);
    auto& a = *basket.GetComponent<engine::Animator>();

    counter->OnCustomerBeingAttended.Invoke();
    EXPECT_TRUE(a.IsTriggerSet("Open"));

    // First at an empty counter: no speed-up; and without a staff cashier no speed is written.
    a.SetFloat("Speed", -1.f);
    counter->OnPlayerInCashier.Invoke();
    EXPECT_TRUE(visual->IsPlayerHelping());
    EXPECT_FALSE(vfx.ActiveSelf());
    // -1 serves as a marker that the basket would not write by itself: finding it unchanged shows
    // that the speed was left alone, not merely set to its usual value.
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), -1.f);
    // Ends the first visit, so the arrival below counts as a new one under changed conditions.
    counter->OnPlayerLeftCashier.Invoke();

    // A staff cashier already serving: the player's arrival shows it and runs at the player's speed.
    auto& staff = rt().CreateObject("Staff");
    // Assigned while the basket is already running, so the visual has to look at this reference
    // when the player arrives and not just when it is enabled.
    visual->npcCashier.Reset(staff.AddComponent<Quenlo::Tillbrook::NPC::NpcCashier>());
    // Puts one cashier at the counter ahead of the player. That, together with the reference
    // above, is what separates this arrival from the earlier one that showed no effect.
    counter->SetCashiersHere(1);
    counter->OnPlayerInCashier.Invoke();
    EXPECT_TRUE(vfx.ActiveSelf());
    // Taken from the cashier settings rather than written as a number, so tuning the multiplier
    // doesn't break the test.
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), CashierBehavior::CashierParams().speedMultiplierForPlayer);
    counter->OnPlayerLeftCashier.Invoke();
    EXPECT_FALSE(vfx.ActiveSelf());
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.f);  // the staff cashier's own speed
}

TEST_F(DriverTest, AStaffMembersParametersFollowItsWalkItsJobsAndItsCounter) {
    Add<Quenlo::Tillbrook::Singletons::NpcManager>("NpcManager");
    auto& root = Staff(true, true, true);
    auto& look = Animated("Look", Controller({"Walk", "Grab", "Clean", "Cashier"}, {"Wave"}, {"MoveSpeed"}),
                          &root.GetTransform());
    auto& box = rt().CreateDormantObject("Box", &look.GetTransform(), *rt().ActiveScene());
    auto* visual = look.AddComponent<NpcVisual>();
    visual->helperBox.Reset(&box);
    rt().BringToLife(root);
    auto& a = Anim(look);
    auto* movement = root.GetComponent<NpcNavMeshMovement>();
    auto* helper = root.GetComponent<NpcHelper>();
    auto* cashier = root.GetComponent<NpcCashier>();
    EXPECT_FALSE(box.ActiveSelf());  // hidden at creation

    // "Grab" is cleared by two different events, a filled sector and a new fill job. The "carrying
    // again" row turns it back on between them; without it the second clear would pass on a value
    // that was already false. The empty row confirms that nothing has set "Wave" before the staff
    // member stands at a counter.
    Run(a, {
               {"walks", [&] { movement->OnToggledMoving.Invoke(true); }, "Walk", true},
               {"reached the stock", [&] { helper->OnReachedStock.Invoke(); }, "Grab", true},
               {"filled its sector", [&] { helper->OnFilledSectorShelves.Invoke(); }, "Grab", false},
               {"carrying again", [&] { helper->OnReachedStock.Invoke(); }, "Grab", true},
               {"a new fill job", [&] { helper->OnStartFillSectorJob.Invoke(); }, "Grab", false},
               {"stops", [&] { movement->OnToggledMoving.Invoke(false); }, "Walk", false},
               {"at a puddle", [&] { helper->OnReachedPuddle.Invoke(); }, "Clean", true},
               {"puddle cleaned", [&] { helper->OnCleanedPuddle.Invoke(); }, "Clean", false},
               {"rang before serving", [] {}, "Wave", false},
               {"at a counter", [&] { cashier->OnNpcEnteredCashier.Invoke(); }, "Cashier", true},
               {"rang a customer", [&] { cashier->OnNpcRingedCustomer.Invoke(); }, "Wave", true},
               {"left the counter", [&] { cashier->OnNpcLeftCashier.Invoke(); }, "Cashier", false},
           });
    // The box in the hands goes with the "Grab" parameter, so the same two events are raised again
    // to check the object itself.
    helper->OnReachedStock.Invoke();
    EXPECT_TRUE(box.ActiveSelf());
    helper->OnStartFillSectorJob.Invoke();
    EXPECT_FALSE(box.ActiveSelf());

    // "MoveSpeed" is 1 unless asked to follow the agent's speed setting, which it then reads every step.
    auto* agent = root.GetComponent<engine::NavMeshAgent>();
    rt().Step(0.02);
    EXPECT_FLOAT_EQ(a.GetFloat("MoveSpeed"), 1.f);
    visual->updateSpeed = true;
    agent->speed = 4.5f;
    rt().Step(0.02);
    EXPECT_FLOAT_EQ(a.GetFloat("MoveSpeed"), 4.5f);
    // A second, lower value shows that the speed is read again, and not kept from the step in
    // which following was switched on.
    agent->speed = 2.f;
    rt().Step(0.02);
    EXPECT_FLOAT_EQ(a.GetFloat("MoveSpeed"), 2.f);

    // Gone with the visual: the parts' events reach nothing.
    rt().Destroy(&look);
    // Gives the destruction a frame to finish before the events are raised. The three calls after
    // it have no assertion of their own: the test passes if none of them touches the visual that
    // is gone.
    rt().Step(0.02);
    helper->OnReachedStock.Invoke();
    cashier->OnNpcEnteredCashier.Invoke();
    movement->OnToggledMoving.Invoke(true);
}

TEST_F(DriverTest, AStaffMemberWithoutSomePartsOrWithoutARootStaysQuiet) {
    // A cashier only: no walk part, so "MoveSpeed" stays 1 even when asked to follow the agent.
    auto& root = Staff(false, false, true);
    auto& look = Animated("Look", Controller({"Walk", "Cashier"}, {"Wave"}, {"MoveSpeed"}), &root.GetTransform());
    look.AddComponent<NpcVisual>()->updateSpeed = true;
    rt().BringToLife(root);
    rt().Step(0.02);
    EXPECT_FLOAT_EQ(Anim(look).GetFloat("MoveSpeed"), 1.f);
    // The missing walk and helper parts must not keep the visual from listening to the part that
    // is there.
    root.GetComponent<NpcCashier>()->OnNpcEnteredCashier.Invoke();
    EXPECT_TRUE(Anim(look).GetBool("Cashier"));

    // No staff root above: the visual switches itself off and writes nothing each step.
    auto& stray = Animated("Stray", Controller({"Walk"}, {}, {"MoveSpeed"}));
    auto* visual = stray.AddComponent<NpcVisual>();
    rt().BringToLife(stray);
    rt().Step(0.02);
    EXPECT_FALSE(visual->Enabled());
    // 0 is the value the parameter started with. A visual that was still running would have
    // written 1, as the cashier above does.
    EXPECT_FLOAT_EQ(Anim(stray).GetFloat("MoveSpeed"), 0.f);
}

TEST_F(DriverTest, TheCounterBasketFollowsTheStaffCashiersHireLevelWhileEnabled) {
    auto* ab = &Add<Quenlo::Tillbrook::ABSetter>("AB");
    auto* speed = rt().CreateAsset<Quenlo::Upgrades::FloatAttribute>("CashierSpeed");
    speed->hasStaticValues = true;
    // The hire level is the index into these values: level 0 gives 1, level 1 gives 2 and level 2
    // gives 3. The checks below rely on that.
    speed->staticAttributeValues = {1.f, 2.f, 3.f};
    // The basket gets its speed values through this object, so it has to be set up before the
    // basket is enabled.
    ab->cashierSpeedIsHard.Reset(speed);
    auto* hire = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("StaffCashierHire");
    hire->SetLevel(1);

    auto& staff = Staff(false, false, true);
    // Keeps unlocking apart from the hire level, so the test can take the level down to 0 and back
    // while looking at the speed alone.
    staff.GetComponent<NpcBehavior>()->unlocksWithUpgrade = false;
    staff.GetComponent<NpcBehavior>()->upgrade.Reset(hire);
    auto& counterObject = rt().CreateDormantObject("Counter", nullptr, *rt().ActiveScene());
    counterObject.AddComponent<CashierBehavior>();
    auto& basket = Animated("Basket", Controller({}, {"Open"}, {"Speed"}), &counterObject.GetTransform());
    auto* visual = basket.AddComponent<CashierBasketVisual>();
    visual->npcCashier.Reset(staff.GetComponent<NpcCashier>());
    // The counter, with the basket under it, is listed ahead of the staff, yet the basket must
    // already find the right level when it is enabled.
    rt().BringToLife({&counterObject, &staff});
    auto& a = Anim(basket);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.f);  // written once on enabling
    hire->SetLevel(2);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 3.f);

    // The player's speed wins while the player helps, whatever the level does meanwhile.
    counterObject.GetComponent<CashierBehavior>()->OnPlayerInCashier.Invoke();
    // Lowers the level while the player's speed is in force. The basket must not write the new
    // value now, but has to use it once the player leaves: the check then expects 1 for level 0,
    // not the 3 that was showing before the player came.
    hire->SetLevel(0);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), CashierBehavior::CashierParams().speedMultiplierForPlayer);
    counterObject.GetComponent<CashierBehavior>()->OnPlayerLeftCashier.Invoke();
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.f);

    // Disabled, it no longer hears the level; enabled again, it catches up at once.
    visual->SetEnabled(false);
    // Level 2 stands for speed 3, so a basket still listening would show 3 here instead of the 1
    // it had when it was disabled.
    hire->SetLevel(2);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.f);
    visual->SetEnabled(true);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 3.f);
    // One more round of off and on before the destruction, so that a subscription left over from
    // an earlier enabling would also come to light when the level changes at the end.
    visual->SetEnabled(false);
    visual->SetEnabled(true);
    rt().Destroy(&basket);
    rt().Step(0.02);
    hire->SetLevel(1);  // a destroyed basket must have let go of the level event
}

TEST_F(DriverTest, AStaffBroomIsOutWhileItsHelperMops) {
    // Built with walking and helping but no cashier part, which is all this broom needs.
    auto& root = Staff(true, true, false);
    auto& broom = Animated("Broom", Controller({"Open"}, {}), &root.GetTransform());
    auto& soap = rt().CreateDormantObject("Soap", &broom.GetTransform(), *rt().ActiveScene());
    soap.SetActive(false);
    broom.AddComponent<BroomVisualNpc>()->soapFx.Reset(&soap);
    rt().BringToLife(root);
    auto* helper = root.GetComponent<NpcHelper>();
    auto& a = Anim(broom);
    // The first row raises the player's cleaning event, which is shared by the whole game. A staff
    // broom must ignore it and open only for the helper on its own root.
    Run(a, {{"the player cleans", [] { DirtClumpBehavior::OnPlayerCleaning.Invoke(); }, "Open", false},
            {"at a puddle", [&] { helper->OnReachedPuddle.Invoke(); }, "Open", true}});
    EXPECT_TRUE(soap.ActiveSelf());
    // A separate run, so that the soap can be checked between opening and closing; the rows
    // themselves read nothing but animator parameters.
    Run(a, {{"cleaned", [&] { helper->OnCleanedPuddle.Invoke(); }, "Open", false}});
    EXPECT_FALSE(soap.ActiveSelf());
}

TEST_F(DriverTest, ThePlayersBroomIsOutWhileCleaning) {
    // No staff root is needed above this broom: it listens to the player's static cleaning events,
    // the ones the staff broom leaves alone.
    auto& broom = Animated("Broom", Controller({"Open"}, {}));
    auto& soap = rt().CreateDormantObject("Soap", &broom.GetTransform(), *rt().ActiveScene());
    // Hidden before the broom comes to life, so seeing it active after the first run can only come
    // from the cleaning event.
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
