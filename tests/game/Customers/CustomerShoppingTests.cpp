// A customer's visit over a real navigation mesh: the shelf spot, units one a frame, the queue, paying,
// the way out; the waiting budget; a boost that starts mid-route; the market closing.
#include "CustomersFixture.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/ExoticComponent.h"
#include "src/game/Shelves/ShelfBoost.h"

namespace customerstest {

using Quenlo::Bank::Resource;

// Two shoppers run the whole visit, so the first one's payment can be seen moving the second up
// the queue. The events record what happened, and the frame loop waits on those records instead of
// on fixed times.
TEST_F(CustomersTest, ShopsAtTheSpotQueuesMovesUpPaysAndWalksBackOut) {
    // The spot lies 1.5 in front of the shelf at z 5, so standing at the spot can be told apart
    // from walking up to the shelf itself.
    const Vec3 spot{0.f, 0.f, 3.5f};
    auto* shelf = MakeShelf(apple, 10, 10, {spot}, Vec3(0.f, 0.f, 5.f)).shelf;
    auto& cashier = MakeCounter();
    SettleShelves();

    auto& first = MakeCustomer(kSpawn, "First");
    // The clock time of each unit taken is kept, so the gap between units can be compared with one
    // frame.
    std::vector<double> takes;
    float distanceAtArrival = -1.f;
    Keep(Routing(first).OnReachedShelf.Add([&](Shelves::Shelf* s) {
        EXPECT_EQ(s, shelf);
        distanceAtArrival = Flat(Pos(first), spot);
    }));
    Keep(Routing(first).OnProductsAcquired.Add([&](Resource* product, int32_t units) {
        EXPECT_EQ(product, apple);
        EXPECT_EQ(units, 1);
        takes.push_back(rt().Clock().time);
    }));
    std::vector<int32_t> paid;
    // The cart is read inside the handler, at the moment of payment, because the customer and its
    // cart are destroyed later in the test.
    Keep(first.OnFinishedPayingCashier.Add(
        [&](Quenlo::Bank::Inventory* cart) { paid.push_back(cart->GetAmountOf(apple)); }));
    CashierBehavior* headingTo = nullptr;
    Keep(first.OnGoingToCashier.Add([&](CashierBehavior* c) { headingTo = c; }));
    rt().StepSeconds(1.0, kFrame);
    // The second shopper starts a second later so that it joins the queue behind the first.
    auto& second = MakeCustomer(kSpawn + Vec3(2.f, 0.f, 0.f), "Second");

    // The fixture asks for 3 to 4 of each product with the upper end left out, so three takes
    // complete the list.
    ASSERT_TRUE(StepUntil([&] { return takes.size() == 3; }));
    EXPECT_GE(distanceAtArrival, 0.f);
    EXPECT_LT(distanceAtArrival, 0.6f) << "stood at the shelf's spot";
    for (size_t i = 1; i < takes.size(); ++i) EXPECT_NEAR(takes[i] - takes[i - 1], kFrame, 1e-6) << "one unit a frame";
    EXPECT_EQ(first.ShoppingCart()->GetAmountOf(apple), 3);
    // Each unit taken comes off the list as it goes into the cart, so a full cart of 3 leaves 0 on
    // the list.
    EXPECT_EQ(first.ShoppingList()->GetAmountOf(apple), 0);

    ASSERT_TRUE(StepUntil([&] { return cashier.NumberOfCustomersOnQueue() == 2; }));
    EXPECT_EQ(headingTo, &cashier);
    EXPECT_TRUE(Movement(second).IsOnCashier());
    // Both places are read while the two are still in line. After the payment the first has no
    // place to ask for, and `front` is what the second's new target is compared with.
    Vec3 front, behind;
    ASSERT_TRUE(cashier.GetCustomersPositionOnQueue(&first, front));
    ASSERT_TRUE(cashier.GetCustomersPositionOnQueue(&second, behind));
    EXPECT_EQ(Movement(second).TargetPosition(), behind);

    ASSERT_TRUE(StepUntil([&] { return !paid.empty(); }));
    EXPECT_EQ(paid, std::vector<int32_t>{3});
    EXPECT_TRUE(Movement(first).IsLeaving());
    EXPECT_EQ(cashier.NumberOfCustomersOnQueue(), 1);
    EXPECT_EQ(Movement(second).TargetPosition(), front) << "moved up into the freed place";
    EXPECT_EQ(Movement(first).TargetPosition(), Movement(first).SpawnPosition());

    // Both customers are destroyed before the test ends. A Ref turns false when that happens,
    // while the plain references would dangle.
    engine::Ref<Customer> firstRef(&first), secondRef(&second);
    Vec3 whereItLeft{0.f};
    bool despawned = false;
    Keep(first.OnDespawn.Add([&] {
        despawned = true;
        // The position is taken during the despawn event, the last point at which the customer can
        // be asked for it.
        whereItLeft = Pos(first);
    }));
    ASSERT_TRUE(StepUntil([&] { return !firstRef; }));
    EXPECT_TRUE(despawned);
    // The spawn area reaches from z -16 to -14. The bound of -13 leaves one unit of slack for a
    // body that touches the trigger before its centre is inside.
    EXPECT_LT(whereItLeft.z, -13.f) << "left at the spawn area";
    ASSERT_TRUE(StepUntil([&] { return !secondRef; }));
    // Two shoppers took 3 each from the 10 units, which leaves 4.
    EXPECT_EQ(shelf->Inventory()->Amount(), 4);
    EXPECT_EQ(cashier.NumberOfCustomersOnQueue(), 0);
}

// The apple shelf is one unit short and the pear shelf is empty, so the customer has to wait at
// both. The order of the two stops is not fixed, and each order has its own expected timing.
TEST_F(CustomersTest, TheWaitingBudgetIsSpentAtAnEmptyShelfAndCarriesOver) {
    auto* pear = Product("Pear");
    auto* apples = MakeShelf(apple, 10, 1, {Vec3(-3.f, 0.f, 3.5f)}, Vec3(-3.f, 0.f, 5.f)).shelf;
    MakeShelf(pear, 10, 0, {Vec3(3.f, 0.f, 3.5f)}, Vec3(3.f, 0.f, 5.f));
    MakeCounter();
    SettleShelves();
    auto& customer = MakeCustomer();
    // Two product types out of two puts both shelves on the route, and a range of 2 to 3 with the
    // upper end left out asks for two units of each.
    customer.minAmountOfProductType = customer.maxAmountOfProductType = 2;
    customer.minAmountOfEachProduct = 2;
    customer.maxAmountOfEachProduct = 3;
    std::vector<std::pair<Shelves::Shelf*, double>> reached;
    Keep(Routing(customer).OnReachedShelf.Add([&](Shelves::Shelf* s) { reached.emplace_back(s, rt().Clock().time); }));
    int missed = 0;
    double missedAt = 0.0;
    Keep(Routing(customer).OnMissedAProduct.Add([&] {
        ++missed;
        missedAt = rt().Clock().time;
    }));

    ASSERT_TRUE(StepUntil([&] { return !reached.empty(); }));
    // The first arrival tells which order was drawn.
    const bool applesFirst = reached[0].first == apples;
    if (applesFirst) {
        // One apple of the two wanted: three seconds of the budget go, then the shelf is restocked.
        rt().StepSeconds(3.0, kFrame);
        // The restocked unit completes the two apples, so the customer moves on with the time it
        // has left.
        apples->Inventory()->Add(1);
        ASSERT_TRUE(StepUntil([&] { return reached.size() == 2; }));
        // Of a budget of 5 s, 3 s went at the apples, so 2 s remain on arrival at the pears. The
        // tolerance takes in the frames around the restock.
        EXPECT_NEAR(Routing(customer).TimeOutWait(), 2.f, 0.1f) << "the budget is the customer's, not the shelf's";
        ASSERT_TRUE(StepUntil([&] { return missed == 1; }));
        EXPECT_NEAR(missedAt - reached[1].second, 2.0, 0.15) << "only the rest of the budget at the pears";
    } else {
        // With the pears first nothing has been spent yet, so the miss comes 5 s after arrival.
        // The apple shelf follows with no budget left, and the customer takes the single unit
        // there.
        ASSERT_TRUE(StepUntil([&] { return missed == 1; }));
        EXPECT_NEAR(missedAt - reached[0].second, 5.0, 0.15) << "the whole budget at the empty pears";
    }
    EXPECT_EQ(customer.ShoppingCart()->GetAmountOf(pear), 0);
    // A stage of -1 means the shelf route is over and the customer is heading for the cashier. The
    // cart holds at least one apple in either order: two after the restock, one otherwise.
    ASSERT_TRUE(StepUntil([&] { return Routing(customer).RoutingStage() == -1; }));
    EXPECT_GE(customer.ShoppingCart()->GetAmountOf(apple), 1) << "goes to pay for what it found";
}

// With no stock at all the customer waits out its budget, misses its one product and ends the
// route with nothing to pay for.
TEST_F(CustomersTest, AnEmptyCartAfterTheRouteSendsTheCustomerOutWithoutQueueing) {
    MakeShelf(apple, 10, 0, {Vec3(0.f, 0.f, 3.5f)}, Vec3(0.f, 0.f, 5.f));
    auto& cashier = MakeCounter();
    SettleShelves();
    auto& customer = MakeCustomer();
    int missed = 0;
    Keep(Routing(customer).OnMissedAProduct.Add([&] { ++missed; }));
    engine::Ref<Customer> ref(&customer);
    // The limit is raised to 40 s because the visit holds the full wait at the shelf as well as
    // the walk in both directions.
    ASSERT_TRUE(StepUntil([&] { return !ref; }, 40.0));
    EXPECT_EQ(missed, 1);
    EXPECT_EQ(cashier.NumberOfCustomersOnQueue(), 0);
    // The exit with an empty cart must not pass through the cashier step with no cashier, which
    // would log this error.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "null cashier"));
}

// A market with one exotic shelf and one apple shelf 12 apart, so a change of target is a clear
// change of direction. The exotic shelf starts with 0 of 6 units, so a shopper can get one there
// once the boost has filled it.
class BoostedCustomersTest : public CustomersTest {
protected:
    BoostedCustomersTest() {
        tuning->shelfParameters.boostAutoFillSpeed = 2.f;
        exotic = Product("Caviar");
        sector = Product("Delicatessen");
        auto* marker = rt().CreateAsset<ExoticComponent>("Caviar exotic");
        // The marker ties the exotic product to a sector resource. A shopper's list names the
        // exotic product, while its cart counts the unit under the sector.
        marker->SectorResource.Reset(sector);
        exotic->Add(marker);
        auto looked = MakeShelf(exotic, 6, 0, {Vec3(6.f, 0.f, 3.5f)}, Vec3(6.f, 0.f, 5.f), true, false);
        exoticShelf = looked.shelf;
        auto& object = exoticShelf->Owner();
        object.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>()->playOnStart = false;
        boost = object.AddComponent<Shelves::ShelfBoost>();
        // Activation comes after the timer and the boost are attached, so the shelf starts with
        // both.
        object.SetActive(true);
        applesShelf = MakeShelf(apple, 10, 10, {Vec3(-6.f, 0.f, 3.5f)}, Vec3(-6.f, 0.f, 5.f)).shelf;
        cashier = &MakeCounter();
        SettleShelves();
    }

    Resource* exotic = nullptr;
    Resource* sector = nullptr;
    Shelves::Shelf* exoticShelf = nullptr;
    Shelves::Shelf* applesShelf = nullptr;
    Shelves::ShelfBoost* boost = nullptr;
    CashierBehavior* cashier = nullptr;
};

// The boost begins while the shopper is walking to the apples. The recorded targets show the whole
// path: apples, the exotic shelf, then apples again.
TEST_F(BoostedCustomersTest, ABoostMidRouteGoesInFrontOfTheCurrentStop) {
    auto& shopper = MakeCustomer(kSpawn, "Shopper");
    std::vector<Shelves::Shelf*> lookedFor;
    Keep(Routing(shopper).OnLookingForShelf.Add([&](Shelves::Shelf* s) { lookedFor.push_back(s); }));
    rt().StepSeconds(1.0, kFrame);
    // Before the boost the exotic shelf is not a target, so the route begins with the apples.
    ASSERT_EQ(lookedFor, std::vector<Shelves::Shelf*>{applesShelf});

    boost->ActivateBoostEffect();
    // No frame is stepped between the activation and this check, so the route must change inside
    // the boost's own event.
    EXPECT_EQ(lookedFor.back(), exoticShelf) << "heads for the boosted shelf at once";
    // The boosted stop is inserted at the current position and the apples shift from index 0 to 1.
    // Replacing the stop would lose the apples, and appending would leave the shopper on its old
    // course.
    ASSERT_EQ(Routing(shopper).ShelfRoute().size(), 2u);
    EXPECT_TRUE(Routing(shopper).ShelfRoute()[0].Contains(exoticShelf));
    EXPECT_TRUE(Routing(shopper).ShelfRoute()[1].Contains(applesShelf));
    // The shopper had no exotic product on its list, so the detour has to add one unit for the new
    // stop to have something to take.
    EXPECT_EQ(shopper.ShoppingList()->GetAmountOf(exotic), 1);

    // The detour lengthens the visit, hence the limit of 40 s.
    ASSERT_TRUE(StepUntil([&] { return Routing(shopper).RoutingStage() == -1; }, 40.0));
    EXPECT_EQ(lookedFor, (std::vector<Shelves::Shelf*>{applesShelf, exoticShelf, applesShelf}))
        << "the interrupted stop resumes";
    EXPECT_EQ(shopper.ShoppingCart()->GetAmountOf(sector), 1) << "exotic units go under the sector";
    EXPECT_EQ(shopper.ShoppingCart()->GetAmountOf(exotic), 0);
    EXPECT_EQ(shopper.ShoppingCart()->GetAmountOf(apple), 3);

    // Heading to the cashier, a second boost changes nothing.
    const auto route = Routing(shopper).ShelfRoute().size();
    // The boost is ended first so that the next call is a new activation and raises its event
    // again.
    boost->EndBoostEffect();
    boost->ActivateBoostEffect();
    EXPECT_EQ(Routing(shopper).ShelfRoute().size(), route);
    EXPECT_EQ(lookedFor.size(), 3u);
}

// Here the boost is already running when the shopper appears, so the order comes from building the
// route and not from an insertion into it.
TEST_F(BoostedCustomersTest, BoostedShelvesComeFirstOnANewRoute) {
    boost->ActivateBoostEffect();
    rt().StepSeconds(0.5, kFrame);
    auto& shopper = MakeCustomer();
    // Two frames let the new customer start and build its route. It is still far from the first
    // shelf then, so the route is seen untouched.
    rt().Step(kFrame);
    rt().Step(kFrame);
    ASSERT_EQ(Routing(shopper).ShelfRoute().size(), 2u);
    EXPECT_TRUE(Routing(shopper).ShelfRoute()[0].Contains(exoticShelf));
    EXPECT_TRUE(Routing(shopper).ShelfRoute()[1].Contains(applesShelf));
    EXPECT_EQ(Routing(shopper).ShelfImLookingFor(), exoticShelf);
}

// One customer is in the queue and one is still shopping when the market closes, so the exit is
// tested from both stages.
TEST_F(CustomersTest, TheMarketClosingSendsEveryoneOutAndOffTheQueue) {
    MakeShelf(apple, 20, 20, {Vec3(0.f, 0.f, 3.5f)}, Vec3(0.f, 0.f, 5.f));
    auto& cashier = MakeCounter();
    cashier.SetCashiersHere(0);  // nobody serves: the queue only grows
    // The market is opened first so that closing it later is a real change of phase.
    Phases().SetCurrentMarketPhase(EMarketPhase::Open);
    SettleShelves();
    auto& queued = MakeCustomer(kSpawn, "Queued");
    // The second customer is made once the first is in line. That keeps them at different stages,
    // and the wait for a count of 1 unambiguous.
    ASSERT_TRUE(StepUntil([&] { return cashier.NumberOfCustomersOnQueue() == 1; }));
    auto& shopping = MakeCustomer(kSpawn, "Shopping");
    rt().StepSeconds(1.0, kFrame);
    ASSERT_GE(Routing(shopping).RoutingStage(), 0);

    Phases().SetCurrentMarketPhase(EMarketPhase::Closed);
    // No frame passes between the phase change and these checks, so giving up the place and
    // turning round must both happen inside the phase event.
    EXPECT_EQ(cashier.NumberOfCustomersOnQueue(), 0) << "the queued customer gave up its place";
    for (Customer* c : {&queued, &shopping}) {
        EXPECT_TRUE(Routing(*c).IsLeaving());
        EXPECT_TRUE(Movement(*c).IsLeaving());
        EXPECT_FALSE(Movement(*c).IsOnCashier());
        EXPECT_EQ(Movement(*c).TargetPosition(), Movement(*c).SpawnPosition());
    }
    // Weak references are needed because both customers are destroyed on reaching the exit.
    engine::Ref<Customer> a(&queued), b(&shopping);
    ASSERT_TRUE(StepUntil([&] { return !a && !b; }));
}

// A customer can vanish without paying or leaving in the normal way. Its place must still be
// freed, or the queue would stay blocked behind a customer that no longer exists.
TEST_F(CustomersTest, ACustomerGoneWhileQueuedFreesItsPlace) {
    MakeShelf(apple, 20, 20, {Vec3(0.f, 0.f, 3.5f)}, Vec3(0.f, 0.f, 5.f));
    auto& cashier = MakeCounter();
    // With no staff nobody pays, so a change in the queue can come only from the removal or the
    // call to leave.
    cashier.SetCashiersHere(0);
    SettleShelves();
    auto& front = MakeCustomer(kSpawn, "Front");
    // The head start of 1.5 s decides who stands in front.
    rt().StepSeconds(1.5, kFrame);
    auto& back = MakeCustomer(kSpawn, "Back");
    ASSERT_TRUE(StepUntil([&] { return cashier.NumberOfCustomersOnQueue() == 2; }));
    Vec3 first;
    // The front place is read before its holder is destroyed and serves as the expected target for
    // the one behind.
    ASSERT_TRUE(cashier.GetCustomersPositionOnQueue(&front, first));
    int left = 0;
    Keep(cashier.OnCustomerLeftQueue.Add([&] { ++left; }));

    rt().Destroy(&front.Owner());
    rt().Step(kFrame);
    EXPECT_EQ(cashier.NumberOfCustomersOnQueue(), 1);
    // At least one notice is required and the exact number is left open, since the removal may be
    // reported more than once.
    EXPECT_GE(left, 1);
    EXPECT_EQ(Movement(back).TargetPosition(), first) << "the one behind walked up at once";
    // The ordinary way out takes effect within the call, without a frame in between.
    back.CustomerLeaves();
    EXPECT_EQ(cashier.NumberOfCustomersOnQueue(), 0);
}

TEST_F(CustomersTest, ArrivalComesNoSoonerThanASecondAndPauseHoldsTheAgent) {
    auto& customer = MakeCustomer(Vec3(0.f, 0.f, 0.f));
    // Routing would set destinations of its own, so it is off and the test alone decides where the
    // customer walks.
    Routing(customer).SetEnabled(false);
    rt().Step(kFrame);
    int arrived = 0;
    Keep(Movement(customer).OnReachedDestination.Add([&] { ++arrived; }));
    // The target is the customer's own position, so distance alone would report arrival at once.
    // The checks at 0.9 s and 1.1 s bracket the minimum of one second.
    Movement(customer).ChangeDestination(Pos(customer));  // already there
    rt().StepSeconds(0.9, kFrame);
    EXPECT_EQ(arrived, 0);
    rt().StepSeconds(0.2, kFrame);
    EXPECT_EQ(arrived, 1);

    Movement(customer).ChangeDestination({0.f, 0.f, 10.f});
    rt().StepSeconds(0.5, kFrame);
    // The pause event is raised directly, so no level state machine is needed here.
    Quenlo::Levels::PauseState::OnPause.Invoke();
    auto* agent = customer.Owner().GetComponent<engine::NavMeshAgent>();
    EXPECT_EQ(agent->speed, 0.f);
    EXPECT_FALSE(Movement(customer).IsMoving());
    // The agent gets a second to lose the speed it still has. The position is recorded after that,
    // and the drift is measured over the next two seconds.
    rt().StepSeconds(1.0, kFrame);
    const Vec3 held = Pos(customer);
    rt().StepSeconds(2.0, kFrame);
    EXPECT_LT(glm::distance(Pos(customer), held), 0.01f);
    Quenlo::Levels::ResumeState::OnResume.Invoke();
    EXPECT_EQ(agent->speed, 5.f) << "the preset's walking speed";
    // The destination survives the pause, since no new one is given after the resume and the
    // customer still arrives.
    ASSERT_TRUE(StepUntil([&] { return arrived == 2; }));
    EXPECT_LT(Flat(Pos(customer), {0.f, 0.f, 10.f}), 0.3f);

    // Walking out is the last destination.
    Movement(customer).Leave();
    // After Leave a new destination is ignored. Otherwise a late routing or queue call could turn
    // a departing customer back into the market.
    Movement(customer).ChangeDestination({5.f, 0.f, 5.f});
    EXPECT_EQ(Movement(customer).TargetPosition(), Movement(customer).SpawnPosition());
}

// The pause starts before the customer exists, so the customer cannot have heard the pause event
// and must find the current state out for itself when it starts.
TEST_F(CustomersTest, APauseBeforeTheFirstFrameHoldsTheCustomerFromItsStart) {
    using Quenlo::Utils::States::StateMachineAnchor;
    MakeShelf(apple, 10, 10, {Vec3(0.f, 0.f, 3.5f)}, Vec3(0.f, 0.f, 5.f));
    MakeLevelStates();
    SettleShelves();
    StateMachineAnchor::Active<Quenlo::Levels::PauseState>();
    auto& customer = MakeCustomer();
    rt().StepSeconds(3.0, kFrame);
    // A customer held by a pause reports itself as stunned, the same condition that stops its
    // movement.
    EXPECT_TRUE(Movement(customer).IsStunned());
    EXPECT_LT(Flat(Pos(customer), kSpawn), 0.05f);
    StateMachineAnchor::Active<Quenlo::Levels::ResumeState>();
    rt().StepSeconds(2.0, kFrame);
    // More than 2 units in 2 s shows that the resume event reaches a customer that began its life
    // held.
    EXPECT_GT(Flat(Pos(customer), kSpawn), 2.f);
}

// Until the tutorial is done the first preset applies whatever the selection says. Afterwards the
// selected preset applies, cut to the last one when the index is too high.
TEST_F(CustomersTest, TheWalkingSpeedFollowsTheSelectedPresetOnceTheTutorialIsDone) {
    auto& waves = tuning->customerSpawnWaves;
    // The presets differ in the third value alone, the walking speed, so a speed of 2 or 6 tells
    // which of them was used.
    waves.spawnDelayPresets = {Singletons::CustomerFlowSpeed(1.f, 1.f, 2.f),
                               Singletons::CustomerFlowSpeed(1.f, 1.f, 6.f)};
    waves.selectedSpawnDelayPreset = 3;  // past the end: the last one
    auto* tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("Opening");
    tutorial->steps.emplace_back(rt().CreateAsset<Quenlo::Tutorials::Step>("Step"));
    // With a single step, index 0 means the tutorial is still running and index 1 means it is
    // finished.
    tutorial->SetIndex(0);
    auto& customer = MakeCustomer();
    Movement(customer).tutorial.Reset(tutorial);
    // The tutorial is assigned after the customer went live, so the speed has to be worked out
    // again by hand.
    Movement(customer).UpdateAgentParameters();
    auto* agent = customer.Owner().GetComponent<engine::NavMeshAgent>();
    EXPECT_EQ(agent->speed, 2.f);
    tutorial->SetIndex(1);
    // The editor check recomputes the agent's values too. Index 3 of two presets falls back to
    // index 1, whose speed is 6.
    Movement(customer).ValidateInEditor();
    EXPECT_EQ(agent->speed, 6.f);
    EXPECT_EQ(agent->acceleration, 20.f);
    EXPECT_EQ(agent->angularSpeed, 360.f);
}

// Two idle customers differ only in that one has been stopped, so the survival of the second is
// due to the hold.
TEST_F(CustomersTest, ACustomerWithoutAPathIsRemovedAfterTheTimeOutUnlessQueuedOrHeld) {
    auto& stuck = MakeCustomer(Vec3(0.f, 0.f, 0.f), "Stuck");
    auto& held = MakeCustomer(Vec3(2.f, 0.f, 0.f), "Held");
    for (Customer* c : {&stuck, &held}) {
        // Without routing neither customer is given a destination, so neither has a path. The
        // timeout is an option that has to be switched on.
        Routing(*c).SetEnabled(false);
        Movement(*c).usePathTimeout = true;
    }
    Movement(held).StopMovement();
    engine::Ref<Customer> a(&stuck), b(&held);
    // The limit is 15 s. The customer is still there after 14.5 s and gone after 15.5 s.
    rt().StepSeconds(14.5, kFrame);
    EXPECT_TRUE(a);
    rt().StepSeconds(1.0, kFrame);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b) << "a held customer never times out";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Stuck has been without a path for more than 15 seconds. Since it must be stuck, we'll "
                             "destroy it."));
}

}  // namespace customerstest

namespace customerstest {

// The shopper starts inside the dirty area and stays in it, so a second stun has to come from the
// area's lasting contact and not from walking in again.
TEST_F(CustomersTest, ADirtyAreaStunsAShopperOncePerStun) {
    // The shelf is 33 away from the spawn point, which keeps the shopper walking through the whole
    // measurement.
    MakeShelf(apple, 10, 10, {Vec3(0.f, 0.f, 18.f)}, Vec3(0.f, 0.f, 19.f));
    auto& dirt = rt().CreateObject("Puddle");
    dirt.SetTag("StunsCustomer");
    dirt.GetTransform().SetPosition({0.f, 1.f, 0.f});
    auto* box = dirt.AddComponent<engine::BoxCollider>();
    // The box covers -20 to 20 on both ground axes and 0 to 2 in height, which takes in the spawn
    // point at z -15 as well as the route to the shelf.
    box->SetSize({40.f, 2.f, 40.f});
    box->SetTrigger(true);
    SettleShelves();
    auto& customer = MakeCustomer();
    customer.timeStunnedOnDirtyArea = 1.f;
    std::vector<double> stuns;
    Keep(Routing(customer).OnCustomerStunned.Add([&] { stuns.push_back(rt().Clock().time); }));
    ASSERT_TRUE(StepUntil([&] { return !stuns.empty(); }, 2.0));
    EXPECT_TRUE(Routing(customer).IsCustomerStunned());
    // Two seconds after the first stun the second, at 1.1 s, has happened and a third, at 2.2 s,
    // has not, so the count must be exactly 2.
    rt().StepSeconds(2.0, kFrame);
    ASSERT_EQ(stuns.size(), 2u) << "again only once the stun and its guard have passed";
    // The gap is the stun of 1 s set above plus a guard of 0.1 s before the next one can begin.
    EXPECT_NEAR(stuns[1] - stuns[0], 1.1, 0.03);
}

}  // namespace customerstest
