// The rich customer from its spawner through the offer: walking to its waiting point, the ad button while
// the player is near, shopping with money drops after a watched video and paying its rewritten cart,
// walking out after a failed video or a time-out; the spawner's cooldown and tutorial gate; each rich
// customer hearing only its own video. Videos come from the simulated publisher SDK.
#include <algorithm>
#include <functional>

#include "../Ads/AdHub.h"
#include "CustomersFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Bank/Collectable.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Ads/RichCustomerSpawner.h"
#include "src/game/Customers/RichCustomer.h"
#include "src/game/Extras/SpawnAnimation.h"
#include "src/game/MiniIdles/MiniIdleBuyableBehaviour.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/Singletons/ExpansionSet.h"
#include "src/game/UI/IndicatorCanvas.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace customerstest {

using Ads::RichCustomerSpawner;
using Customers::DropMoneyForRichCustomer;
using Customers::RichCustomer;
using Customers::RichCustomerRvButton;
using Quenlo::Bank::Collectable;
using Quenlo::Monetizations::RewardVideoAd;

// Sets up by hand what a rich customer needs: a rewarded placement, two priced products and a
// dormant template. Each test adds a spawner, a player, shelves or expansions as it needs them,
// then steps frames and reads the customer's state, the money dropped and the counts of offers and
// refusals.
class RichCustomerTest : public CustomersTest {
protected:
    static constexpr Vec3 kWait{-4.f, 0.f, -2.f};

    RichCustomerTest() : ads(rt()) {
        // The 30 is the placement's cooldown in seconds; the limits of 28, 31 and 29.9 s in the
        // spawner's cooldown test are set around it.
        richAd = ads.Rewarded("RichCustomerAd", 30.f);
        Keep(richAd->OnOffer.Add([this] { ++offers; }));
        Keep(richAd->OnRefused.Add([this] { ++refusals; }));
        pear = Product("Pear");
        // These prices decide the rewritten cart: the same share of 2500 buys 250 apples at 10 but
        // only 83 pears at 30.
        Price(apple, 10);
        Price(pear, 30);
        market = rt().CreateAsset<Quenlo::Upgrades::Upgrade>("Market");
        auto& canvas = rt().CreateObject("Indicators");
        canvas.AddComponent<engine::ui::Canvas>();
        canvas.AddComponent<UI::IndicatorCanvas>();
        auto& scene = *rt().ActiveScene();
        indicator = &rt().CreateDormantObject("RichIndicator", nullptr, scene);
        indicator->AddComponent<engine::ui::RectTransform>();
        indicator->AddComponent<engine::ui::Button>();
        auto& pickup = rt().CreateDormantObject("Cash", nullptr, scene);
        pickup.AddComponent<Quenlo::Tillbrook::Extras::SpawnAnimation>();
        cash = pickup.AddComponent<Collectable>();
        // Built last, since it wires in the placement, the market upgrade, the indicator and the
        // cash pickup made above.
        richTemplate = &RichTemplate();
    }

    void Price(Quenlo::Bank::Resource* product, int32_t price) {
        auto* prices = rt().CreateAsset<Products::ProductPricesComponent>(product->Name() + " prices");
        prices->productPrice = price;
        product->Add(prices);
    }

    // The demo template's customer with its rich parts on a child that carries the "near" trigger.
    Customer& RichTemplate() {
        auto& scene = *rt().ActiveScene();
        auto& root = rt().CreateDormantObject("RichTemplate", nullptr, scene);
        auto& customer = Build(root);
        customer.isRichCustomer = true;
        auto& child = rt().CreateDormantObject("Rich", &root.GetTransform(), scene);
        auto* near = child.AddComponent<engine::SphereCollider>();
        near->SetTrigger(true);
        near->SetRadius(2.f);
        auto* waiting = child.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>();
        waiting->time = 20.f;
        // Kept so that a test can change the waiting time on the template before the spawner makes
        // a customer from it; a later change would not reach one already spawned.
        waitingTimer = waiting;
        auto* rich = child.AddComponent<RichCustomer>();
        rich->customer.Reset(&customer);
        rich->customerMovementNavmesh.Reset(root.GetComponent<CustomerMovementNavmesh>());
        rich->customerRoutingAndInteraction.Reset(root.GetComponent<CustomerRoutingAndInteraction>());
        rich->rewardVideoAd.Reset(richAd);
        rich->waitingTime.Reset(waiting);
        child.AddComponent<UI::SpawnIndicatorInCanvas>()->indicatorTemplate.Reset(indicator);
        child.AddComponent<RichCustomerRvButton>()->ad.Reset(richAd);
        auto* dropTimer = child.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>();
        // The timer must not run from the start, because the drops begin only when the customer
        // goes shopping.
        dropTimer->playOnStart = false;
        auto* drops = child.AddComponent<DropMoneyForRichCustomer>();
        drops->richCustomer.Reset(rich);
        // Indexed by market level: level 0 drops 7 and level 1 drops 9. Higher levels also drop 9.
        drops->dropPricePerMarket = {7, 9};
        drops->marketUpgrade.Reset(market);
        drops->collectableMoney.Reset(cash);
        drops->cooldownTimerBehaviour.Reset(dropTimer);
        return customer;
    }

    RichCustomerSpawner& Spawner(std::vector<Vec3> points = {kWait}, const std::string& name = "RichSpawner") {
        auto& object = rt().CreateObject(name);
        object.GetTransform().SetPosition(kSpawn);
        // Inactive while its fields are filled, so that the spawner becomes active with its
        // template, placement and waiting points already set.
        object.SetActive(false);
        auto* spawner = object.AddComponent<RichCustomerSpawner>();
        spawner->richCustomerTemplate.Reset(richTemplate);
        spawner->rewardVideoAd.Reset(richAd);
        for (auto at : points) {
            auto& point = rt().CreateObject(name + ".Point");
            point.GetTransform().SetPosition(at);
            point.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
            spawner->pointsToWaiting.emplace_back(&point);
        }
        object.SetActive(true);
        return *spawner;
    }

    engine::SceneObject& Player(Vec3 at) {
        auto& player = rt().CreateObject("Player");
        player.SetTag("Player");
        // Raised by 0.5 with a radius of 0.4, the body's lowest point is 0.1 above the given
        // position, well within the 2 m trigger of a customer waiting there.
        player.GetTransform().SetPosition(at + Vec3(0.f, 0.5f, 0.f));
        player.AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        player.AddComponent<engine::Rigidbody>()->isKinematic = true;
        return player;
    }

    // Expansions still to buy, in scene order, each with the cost remaining given.
    void Expansions(std::vector<int32_t> costs) {
        auto* set = rt().CreateAsset<Interactables::ExpansionSet>("Prices");
        // The place of a cost in this list is the unlockIndex of the expansion it prices, so
        // {3000, 2000, 500} prices Expansion0 at 3000 and Expansion2 at 500.
        set->items = costs;
        auto* order = rt().CreateAsset<Interactables::ExpansionListAttribute>("Order");
        order->Initialize(market);
        order->hasStaticValues = true;
        order->staticAttributeValues = {set};
        auto& managerObject = rt().CreateObject("Expansions");
        managerObject.SetActive(false);
        managerObject.AddComponent<Singletons::ExpansionManager>()->expansionOrder.Reset(order);
        managerObject.SetActive(true);
        for (size_t i = 0; i < costs.size(); ++i) {
            auto& object = rt().CreateObject("Expansion" + std::to_string(i));
            // Switched on only after unlockIndex is set, since the expansion lists itself as it
            // starts.
            object.SetActive(false);
            auto* expansion = object.AddComponent<MiniIdles::MiniIdleBuyableBehaviour>();
            expansion->unlockIndex = static_cast<int32_t>(i);
            object.SetActive(true);
        }
    }

    // The placement's cooldown as if it had run out.
    void CooldownOver() {
        auto* timer = richAd->Timer();
        const float length = timer->maxTime;
        // Resetting with a length of zero leaves the timer with nothing to run. The real length is
        // put back afterwards, so the next reset starts a full cooldown again.
        timer->maxTime = 0.f;
        timer->ResetTimer();
        timer->maxTime = length;
    }

    // The rich parts sit on a child of the customer, so they are looked up below the root and not
    // on it.
    static RichCustomer& Rich(Customer& c) { return *c.Owner().GetComponentInChildren<RichCustomer>(); }
    static RichCustomerRvButton& Button(Customer& c) {
        return *c.Owner().GetComponentInChildren<RichCustomerRvButton>();
    }
    static bool ButtonShown(Customer& c) { return Button(c).IndicatorSpawn()->ShouldBeVisible(); }
    static void Tap(Customer& c) { Button(c).IndicatorButton()->onClick.Invoke(); }
    // Matches the spawner's own name as well as the rich flag, so a rich customer that a test
    // builds under another name is passed over. Gives null when none is alive.
    Customer* Spawned() {
        for (auto* c : rt().FindObjectsOfType<Customer>())
            if (c->IsRich() && c->Owner().Name() == RichCustomerSpawner::SpawnedName) return c;
        return nullptr;
    }
    // The dormant cash template is not among these, so the size is the number of pickups really
    // dropped.
    std::vector<Collectable*> Drops() { return rt().FindObjectsOfType<Collectable>(); }

    adstest::AdHub ads;
    RewardVideoAd* richAd = nullptr;
    Quenlo::Bank::Resource* pear = nullptr;
    Quenlo::Upgrades::Upgrade* market = nullptr;
    engine::SceneObject* indicator = nullptr;
    Collectable* cash = nullptr;
    Customer* richTemplate = nullptr;
    Quenlo::Utils::CooldownTimerBehaviour* waitingTimer = nullptr;  // the template's
    int offers = 0;
    int refusals = 0;
};

TEST_F(RichCustomerTest, WatchedVideoSendsItShoppingDroppingMoneyThenItPaysTheRewrittenCart) {
    MakeShelf(apple, 10, 10, {Vec3(-2.f, 0.f, 3.5f)}, Vec3(-2.f, 0.f, 5.f));
    MakeShelf(pear, 10, 10, {Vec3(2.f, 0.f, 3.5f)}, Vec3(2.f, 0.f, 5.f));
    auto& cashier = MakeCounter();
    SettleShelves();
    Expansions({3000, 2000, 500});
    // Placed before the customer exists, so the "near" trigger arrives around a body that is
    // already there and the button must still appear.
    Player(kWait);  // already standing where the customer will wait
    auto& spawner = Spawner();
    rt().Step(kFrame);
    Customer* rich = Spawned();
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(spawner.spawneds, 1);
    // Equal bounds fix the number of product kinds at two, so the cart holds both apples and pears
    // and the money is split into exactly two slots.
    rich->minAmountOfProductType = rich->maxAmountOfProductType = 2;

    ASSERT_TRUE(StepUntil([&] { return Rich(*rich).IsWaiting(); }));
    EXPECT_LT(Flat(Pos(*rich), kWait), 0.6f);
    EXPECT_TRUE(ButtonShown(*rich)) << "the player was there first";
    EXPECT_TRUE(Routing(*rich).ShelfRoute().empty()) << "no shopping before the video";
    rt().StepSeconds(2.0, kFrame);
    EXPECT_TRUE(Routing(*rich).ShelfRoute().empty());

    // The simulated video runs to its end inside the tap, which is why the state can be checked
    // below without stepping a frame.
    Tap(*rich);
    EXPECT_FALSE(Rich(*rich).IsWaiting());
    EXPECT_FALSE(ButtonShown(*rich)) << "hidden at the video's end";
    ASSERT_TRUE(StepUntil([&] { return Drops().size() == 1; }, 2.0)) << "one drop as shopping starts";
    EXPECT_EQ(Drops()[0]->amount, 7) << "the value of market level 0";

    std::vector<std::pair<int32_t, int32_t>> paid;
    Keep(rich->OnFinishedPayingCashier.Add(
        [&](Quenlo::Bank::Inventory* cart) { paid.emplace_back(cart->GetAmountOf(apple), cart->GetAmountOf(pear)); }));
    int32_t payout = 0;
    Keep(cashier.OnCashierPayoutAccumulated.Add([&](int32_t amount, bool) { payout = amount; }));
    ASSERT_TRUE(StepUntil([&] { return !paid.empty(); }, 60.0));
    // 5000 shared by two slots: 2500 / 10 and 2500 / 30.
    EXPECT_EQ(paid[0], std::make_pair(250, 83));
    // 250 apples at 10 make 2500 and 83 pears at 30 make 2490. The missing 10 of the 5000 is lost
    // in rounding 83.3 pears down.
    EXPECT_EQ(payout, 4990);
}

TEST_F(RichCustomerTest, MoneyDropsOnceAtOnceThenAfterTenToTwentySecondsAndStopsAtTheCounter) {
    // Far longer than the whole test, so the waiting time cannot run out and send the customer
    // away between the runs.
    waitingTimer->time = 1000.f;
    Spawner();
    rt().Step(kFrame);
    Customer* rich = Spawned();
    ASSERT_NE(rich, nullptr);
    auto& routing = Routing(*rich);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        // Clears the pickups of the previous run, so that each run counts from zero.
        for (auto* drop : Drops()) rt().DestroyImmediate(&drop->Owner());
        // Raising the event directly starts the drops without a video or a walk to the shelves.
        routing.OnGoShopping.Invoke();
        EXPECT_EQ(Drops().size(), 1u);
        // Just short of the shortest gap of 10 s; the wait that follows ends at 20.1 s, just past
        // the longest. The second drop must fall between the two.
        rt().StepSeconds(9.9, kFrame);
        EXPECT_EQ(Drops().size(), 1u);
        ASSERT_TRUE(StepUntil([&] { return Drops().size() == 2; }, 10.2));
        rt().StepSeconds(25.0, kFrame);
        EXPECT_EQ(Drops().size(), 2u) << "the timer does not loop";
    }
    routing.OnGoShopping.Invoke();
    rich->OnGoingToCashier.Invoke(nullptr);
    const size_t before = Drops().size();
    // Longer than the longest gap of 20 s, so a drop still pending from the shopping event would
    // show up here.
    rt().StepSeconds(25.0, kFrame);
    EXPECT_EQ(Drops().size(), before) << "heading to the counter pauses the drops";

    // A market level past the table reads its last value, with one warning.
    market->SetLevel(4);
    auto* drops = rich->Owner().GetComponentInChildren<DropMoneyForRichCustomer>();
    drops->Drop();
    drops->Drop();
    auto all = Drops();
    // Earlier drops were made at level 0 and are worth 7, so counting the 9s picks out just the
    // two made here.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](Collectable* c) { return c->amount == 9; }), 2);
    EXPECT_EQ(log.CountContaining("no drop price for market level 4"), 1u);
}

TEST_F(RichCustomerTest, AFailedVideoOrItsTimeRunningOutSendsItOut) {
    struct Case {
        const char* what;
        bool watch;
        int refusals;
    };
    const Case cases[] = {{"the video fails", true, 0}, {"nobody watches for 20 s", false, 1}};
    int despawned = 0;
    Keep(Customer::OnRichCustomerDespawned.Add([&](Customer*) { ++despawned; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both handlers count into variables shared by the cases, so the counts start again for
        // each one.
        refusals = despawned = 0;
        // The spawner gets a single frame to act, so the placement must not still be cooling down
        // from the previous case.
        CooldownOver();
        auto& spawner = Spawner();
        auto& player = Player(kWait);
        // Only the first case plays a video. In the second nobody taps, and the waiting time ends
        // the offer.
        ads.NextVideo(engine::AdOutcome::Failed);
        rt().Step(kFrame);
        Customer* rich = Spawned();
        ASSERT_NE(rich, nullptr);
        // Turns false once the customer is destroyed. The raw pointer cannot tell, so it must not
        // be used after the wait for the exit.
        engine::Ref<Customer> alive(rich);
        ASSERT_TRUE(StepUntil([&] { return Rich(*rich).IsWaiting(); }));
        // The tap ends the offer at once, while the other branch steps just past the template's 20
        // s waiting time.
        if (c.watch)
            Tap(*rich);
        else
            rt().StepSeconds(20.1, kFrame);
        EXPECT_TRUE(Routing(*rich).IsLeaving());
        EXPECT_FALSE(ButtonShown(*rich));
        EXPECT_EQ(refusals, c.refusals) << "a time-out is the placement's refusal";
        ASSERT_TRUE(StepUntil([&] { return !alive; }, 40.0));
        EXPECT_EQ(despawned, 1);
        // The spawner goes first, so that it cannot bring another customer while the rest is
        // cleared.
        rt().DestroyImmediate(&spawner.Owner());
        rt().DestroyImmediate(&player);
        // A second customer may have come as soon as the first one left; if it stayed, the next
        // case could pick it up as its own.
        if (auto* next = Spawned()) rt().DestroyImmediate(&next->Owner());
    }
}

TEST_F(RichCustomerTest, EachRichCustomerHearsOnlyTheVideoAskedForIt) {
    Player(kWait);
    auto& first = Spawner({kWait}, "First");
    // Eight metres from the first point, with triggers of 2 m, so the player standing at the first
    // point is near only one of the two customers.
    auto& second = Spawner({kWait + Vec3(0.f, 0.f, 8.f)}, "Second");
    rt().Step(kFrame);
    std::vector<Customer*> riches;
    for (auto* c : rt().FindObjectsOfType<Customer>())
        if (c->IsRich()) riches.push_back(c);
    ASSERT_EQ(riches.size(), 2u);
    ASSERT_EQ(first.spawneds + second.spawneds, 2);
    ASSERT_TRUE(StepUntil([&] { return Rich(*riches[0]).IsWaiting() && Rich(*riches[1]).IsWaiting(); }));
    // The search order does not tell which spawner a customer came from, so the visible button
    // decides which one is near.
    Customer* near = ButtonShown(*riches[0]) ? riches[0] : riches[1];
    Customer* far = near == riches[0] ? riches[1] : riches[0];
    ASSERT_TRUE(ButtonShown(*near));

    // No video to show: the press leaves it waiting, and it stops listening.
    ads.NoFill();
    Tap(*near);
    EXPECT_TRUE(Rich(*near).IsWaiting());
    EXPECT_FALSE(Rich(*near).IsListeningToAd());
    // The same placement played for another offer sends nobody shopping.
    ads.sdk().Settings().rewardedVideo.fills = true;
    ads.Ready();
    richAd->timer->ResetTimer();
    // The zero length stays for the rest of the test, so the cooldown does not hold back the
    // direct call here or the tap after it.
    richAd->timer->maxTime = 0.f;
    richAd->timer->ResetTimer();
    ASSERT_TRUE(richAd->TryCall());
    EXPECT_TRUE(Rich(*near).IsWaiting());
    EXPECT_TRUE(Rich(*far).IsWaiting());

    // The direct call has just played a video, so another is made ready for the tap.
    ads.Ready();
    Tap(*near);
    EXPECT_FALSE(Rich(*near).IsWaiting()) << "its own video";
    EXPECT_FALSE(Routing(*near).IsLeaving());
    EXPECT_TRUE(Rich(*far).IsWaiting()) << "one video, one customer";
    EXPECT_FALSE(Routing(*far).IsLeaving());
}

TEST_F(RichCustomerTest, SpawnerWaitsForTheMainTutorialAndACooldownBetweenCustomers) {
    auto* tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("Main");
    // With a single step at index 0, moving the index to 1 completes the tutorial.
    tutorial->steps.emplace_back(rt().CreateAsset<Quenlo::Tutorials::Step>("Only"));
    waitingTimer->time = 1000.f;
    auto& spawner = Spawner();
    // Set before the first frame is stepped, so the spawner has the tutorial to wait for when it
    // first looks for a chance to spawn.
    spawner.mainTutorial.Reset(tutorial);
    // Longer than the 30 s cooldown, so the tutorial is what holds the spawner back and not the
    // timer.
    rt().StepSeconds(45.0, kFrame);
    EXPECT_EQ(spawner.spawneds, 0) << "nothing before the main tutorial";
    EXPECT_EQ(offers, 0);
    EXPECT_FALSE(richAd->Timer()->IsFinished()) << "the cooldown restarts meanwhile";

    tutorial->SetIndex(1);
    const double done = rt().Clock().time;
    // The cooldown kept restarting until now, so at most 30 s of it remain; the extra second is
    // slack.
    ASSERT_TRUE(StepUntil([&] { return spawner.spawneds == 1; }, 31.0));
    EXPECT_GT(rt().Clock().time - done, 0.0);
    EXPECT_EQ(offers, 1);
    // Again past a full cooldown: the customer still waiting is what blocks the next one.
    rt().StepSeconds(40.0, kFrame);
    EXPECT_EQ(spawner.spawneds, 1) << "one live rich customer per spawner";
    EXPECT_EQ(offers, 1);

    Customer* rich = Spawned();
    ASSERT_NE(rich, nullptr);
    // Its cooldown restarted as it leaves: the next one comes a full cooldown later, not at its exit.
    richAd->Timer()->ResetTimer();
    const double restarted = rt().Clock().time;
    Rich(*rich).Refused();
    // The walk out has to end before the 30 s cooldown does; otherwise the wait below could not
    // show that the cooldown is what delays the next customer.
    ASSERT_TRUE(StepUntil([&] { return spawner.spawneds == 0; }, 28.0));
    ASSERT_TRUE(StepUntil([&] { return spawner.spawneds == 1; }, 31.0));
    // Slightly under 30 to allow for the rounding of whole frames.
    EXPECT_GE(rt().Clock().time - restarted, 29.9);

    // One cleared away without walking out (as a stuck customer is) frees its place too.
    rt().DestroyImmediate(&Spawned()->Owner());
    // No frame is stepped in between, so the place has to be freed by the destruction itself.
    EXPECT_EQ(spawner.spawneds, 0);
}

TEST_F(RichCustomerTest, SpawnerWithoutAWaitingPointSpawnsNothingAndWarnsOnce) {
    // An empty list replaces the default waiting point, and a whole second of frames must still
    // log the warning a single time.
    auto& spawner = Spawner({});
    rt().StepSeconds(1.0, kFrame);
    EXPECT_EQ(spawner.spawneds, 0);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(log.CountContaining("no waiting point for the rich customer"), 1u);
}

TEST_F(RichCustomerTest, CartRewriteAimsAtTheNextTwoExpansions) {
    struct Case {
        const char* what;
        std::vector<int32_t> expansions;
        bool manager;
        std::pair<int32_t, int32_t> cart;
    };
    // In the last case 3000 + 2000 gives 5000, or 2500 for each of the two products; the third
    // cost of 700 plays no part. Without a target the cart keeps its 3 apples and 2 pears.
    const Case cases[] = {
        {"no expansion manager", {}, false, {3, 2}},
        {"nothing left to buy", {}, true, {3, 2}},
        {"the next two cost 3000 and 2000", {3000, 2000, 700}, true, {250, 83}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.manager) Expansions(c.expansions);
        rt().Step(kFrame);  // the expansions list themselves as they start
        auto& customer = MakeCustomer(kSpawn, "Taken");
        customer.isRichCustomer = true;
        auto& child = rt().CreateObject("Rich", &customer.Owner().GetTransform());
        auto* rich = child.AddComponent<RichCustomer>();
        rich->customer.Reset(&customer);
        customer.ShoppingCart()->Add(apple, 3);
        customer.ShoppingCart()->Add(pear, 2);
        // Called directly, with no video or counter. The new amounts replace the old ones: 3
        // apples become 250, not 253.
        rich->TurnProductsToRich(nullptr);
        EXPECT_EQ(customer.ShoppingCart()->GetAmountOf(apple), c.cart.first);
        EXPECT_EQ(customer.ShoppingCart()->GetAmountOf(pear), c.cart.second);
        rt().DestroyImmediate(&customer.Owner());
        // Managers and expansions are removed after each case, or the next one would find these
        // beside its own.
        for (auto* m : rt().FindObjectsOfType<Singletons::ExpansionManager>()) rt().DestroyImmediate(&m->Owner());
        for (auto* e : rt().FindObjectsOfType<Interactables::ExpansionBuyable>()) rt().DestroyImmediate(&e->Owner());
    }
}

}  // namespace customerstest
