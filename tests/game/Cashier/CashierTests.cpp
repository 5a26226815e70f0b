// Checkout counters: the queue along its spline, the service timer by who stands in the station, the
// payout of carts into the money piles, and the choice of a counter.
#include <gtest/gtest.h>

#include "../MarketFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Cashier/CashierManager.h"
#include "src/game/ColliderHelper.h"
#include "src/game/Customers/Customer.h"
#include "src/game/MoneyPileMechanic/MultiMoneyPile.h"
#include "src/game/NPC/NpcCashier.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Products/ProductPricesComponent.h"

using namespace Quenlo::Tillbrook;
using Cashier::CashierBehavior;
using Cashier::CashierManager;
using Customers::Customer;
using engine::Vec3;

namespace {

// A staff cashier of the staff issue's kind, with its own multipliers.
class FastNpcCashier : public NPC::NpcCashier {
public:
    // With the 1 s timer of MakeCounter, a factor of 2 finishes a customer in 0.5 s, which is 25
    // of the frames used here.
    float CashierSpeedMultiplier() const override { return 2.f; }
    // Earnings scaled by 1.5 turn odd cart prices into halves, which is what exposes the rounding:
    // 3 becomes 4.5 and 5 becomes 7.5.
    float CashierEarningsMultiplier() const override { return 1.5f; }
};

class CashierTest : public markettest::MarketTest {
protected:
    // The manager is added in the constructor, so it is there before a test builds its first
    // counter.
    CashierTest() { Add<CashierManager>("Cashiers"); }

    // Tests unpack this by position with structured bindings. Reordering station and counter would
    // swap them without a compile error, since both are SceneObject pointers.
    struct Counter {
        CashierBehavior* cashier;
        engine::SceneObject* station;  // trigger where staff stands
        engine::SceneObject* counter;  // trigger where the served customer stands
        Quenlo::Utils::CooldownTimerBehaviour* timer;
    };

    // A counter at x with a straight 10 m queue spline of 10 segments along +z.
    Counter MakeCounter(float x = 0.f) {
        auto& root = rt().CreateObject("Cashier");
        root.GetTransform().SetPosition({x, 0, 0});
        // The object is off while its parts are put together, so it comes alive at SetActive(true)
        // with the spline, the timer and both triggers already assigned.
        root.SetActive(false);
        auto* spline = root.AddComponent<engine::Spline>();
        // Eleven points make the ten 1 m segments that splineSegments states, so a place at
        // fraction t of the spline lies at z = 10t: 0.3 is z 3.
        for (int i = 0; i <= 10; ++i) spline->points.push_back({Vec3(0, 0, static_cast<float>(i))});
        auto* timer = root.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>();
        timer->playOnStart = false;
        timer->time = 1.f;
        auto* cashier = root.AddComponent<CashierBehavior>();
        cashier->queueSpline.Reset(spline);
        cashier->splineSegments = 10;
        cashier->cooldownTimerBehaviour.Reset(timer);
        // The two triggers are 2 m boxes centred 3 m apart, spanning x-1 to x+1 and x+2 to x+4, so
        // a body of radius 0.3 at one centre does not touch the other.
        auto* station = &Trigger("Station", {x, 0, -5});
        auto* counter = &Trigger("Counter", {x + 3, 0, -5});
        cashier->cashierTrigger.Reset(station->GetComponent<ColliderHelper>());
        cashier->cashierCustomerTrigger.Reset(counter->GetComponent<ColliderHelper>());
        root.SetActive(true);
        return {cashier, station, counter, timer};
    }

    engine::SceneObject& Trigger(const std::string& name, Vec3 at) {
        auto& o = rt().CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto* box = o.AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(2.f));
        box->SetTrigger(true);
        o.AddComponent<ColliderHelper>();
        return o;
    }

    // A body that can walk into triggers: a kinematic sphere far away.
    engine::SceneObject& Body(const std::string& name) {
        auto& o = rt().CreateObject(name);
        o.GetTransform().SetPosition({100, 0, 100});
        o.AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        // Kinematic, so the body stays where a test puts it; gravity does not pull it out of a
        // trigger.
        o.AddComponent<engine::Rigidbody>()->isKinematic = true;
        return o;
    }

    engine::SceneObject& Player() {
        auto& o = Body("Player");
        o.AddComponent<Player::PlayerManager>();
        return o;
    }

    // A customer whose cart holds the given units; left inactive so only the counter drives it.
    Customer& MakeCustomer(int32_t points = 1, std::vector<std::pair<Quenlo::Bank::Resource*, int32_t>> cart = {}) {
        auto& o = Body("Customer");
        o.SetActive(false);
        auto* inventory = o.AddComponent<Quenlo::Bank::Inventory>();
        for (auto& [resource, units] : cart) {
            Quenlo::Bank::Slot slot;
            slot.resource.Reset(resource);
            // The limit per slot; a cart given to MakeCustomer has to stay within 100 units of
            // each resource.
            slot.maxAmount = 100;
            slot.amount = units;
            inventory->slots.push_back(slot);
        }
        auto* customer = o.AddComponent<Customer>();
        // The weight in the queue: the number of spline segments by which this customer pushes
        // back those behind.
        customer->pointsOnQueue = points;
        customer->shoppingCart.Reset(inventory);
        return *customer;
    }

    // A jump, not a walk. The triggers learn of it in a physics step, so a test has to call Steps
    // before it checks who is there.
    static void MoveTo(engine::SceneObject& body, const engine::SceneObject& place) {
        body.GetTransform().SetPosition(place.GetTransform().Position());
    }

    // A product gets its price from the attached ProductPricesComponent; one made with Product
    // alone has none, which the payout test uses for its unpriced unit.
    Quenlo::Bank::Resource* PricedProduct(const std::string& name, int32_t price) {
        auto* product = Product(name);
        auto* prices = rt().CreateAsset<Products::ProductPricesComponent>(name + " prices");
        prices->productPrice = price;
        product->Add(prices);
        return product;
    }

    // One frame is 0.02 s, so 50 steps are one second; the waits in the tests are counted this
    // way.
    void Steps(int n) { rt().StepFrames(n, 0.02); }

    static float Z(CashierBehavior& c, Customer& customer) {
        // No slot has a negative z, so if the lookup fails and leaves the point alone, the
        // caller's comparison fails too. ASSERT_TRUE would not compile here, as the function
        // returns a value.
        Vec3 p{-1.f};
        EXPECT_TRUE(c.GetCustomersPositionOnQueue(&customer, p));
        return p.z;
    }
};

TEST_F(CashierTest, QueueSlotsFollowEachCustomersWeightAndCloseUpWhenOneLeaves) {
    auto [cashier, station, counter, timer] = MakeCounter();
    auto& a = MakeCustomer(1);
    auto& b = MakeCustomer(2);
    auto& c = MakeCustomer(1);
    Vec3 point;
    ASSERT_TRUE(cashier->EnterCustomerOnQueue(&a, point));
    EXPECT_NEAR(point.z, 0.f, 1e-4f) << "the first customer stands at the counter end";
    cashier->EnterCustomerOnQueue(&b, point);
    EXPECT_NEAR(point.z, 3.f, 1e-3f);  // (1 + 2 - 1) / 10 + 1 / 10
    cashier->EnterCustomerOnQueue(&c, point);
    // Weights 1, 2 and 1 give (1 + 2 + 1 - 1) / 10 + 1 / 10 = 0.4 of the 10 m spline.
    EXPECT_NEAR(point.z, 4.f, 1e-3f);

    int left = 0;
    cashier->OnCustomerLeftQueue.Add(cashier, [&left] { ++left; });
    cashier->RemoveCustomerFromQueue(&b);
    EXPECT_EQ(left, 1);
    // With b's weight of 2 gone, c moves from z 4 to (1 + 1 - 1) / 10 + 1 / 10 = 0.2, so z 2.
    EXPECT_NEAR(Z(*cashier, c), 2.f, 1e-3f);
    EXPECT_EQ(cashier->NumberOfCustomersOnQueue(), 2);
    EXPECT_FALSE(cashier->EnterCustomerOnQueue(nullptr, point));
    cashier->RemoveCustomerFromQueue(&b);
    EXPECT_EQ(left, 1) << "a customer that is not queued here moves nobody";
}

TEST_F(CashierTest, ACustomerThatIsGoneLeavesTheQueueAndTheRestWalkUp) {
    auto [cashier, station, counter, timer] = MakeCounter();
    auto& a = MakeCustomer();
    auto& b = MakeCustomer();
    Vec3 point;
    cashier->EnterCustomerOnQueue(&a, point);
    cashier->EnterCustomerOnQueue(&b, point);
    int left = 0;
    cashier->OnCustomerLeftQueue.Add(cashier, [&left] { ++left; });
    // Nobody calls RemoveCustomerFromQueue here: the cashier has to notice the missing customer
    // itself, raise the event once and move b from z 2 to the front at z 0.
    rt().Destroy(&a.Owner());
    Steps(2);  // gone at the end of the first frame, noticed in the next physics step
    EXPECT_EQ(cashier->NumberOfCustomersOnQueue(), 1);
    EXPECT_EQ(left, 1);
    EXPECT_NEAR(Z(*cashier, b), 0.f, 1e-4f);
}

TEST_F(CashierTest, ServiceRunsOnlyWithStaffInTheStationAndTenTimesFasterWithThePlayer) {
    auto [cashier, station, counter, timer] = MakeCounter();
    auto& customer = MakeCustomer();
    Vec3 point;
    cashier->EnterCustomerOnQueue(&customer, point);
    std::vector<Customer*> served;
    cashier->OnCustomerTimerEnded.Add(cashier, [&served](Customer* c) { served.push_back(c); });
    // MakeCustomer leaves the object off; it has to be on for its collider to touch the counter
    // trigger. The customer is queued before it arrives there.
    customer.Owner().SetActive(true);
    MoveTo(customer.Owner(), *counter);
    Steps(2);
    ASSERT_EQ(cashier->NumberOfCustomersBeingAttended(), 1);

    // Nobody in the station: the timer stands.
    Steps(100);
    // 100 steps are 2 s, twice the service time, so a timer running without staff would have ended
    // by now.
    EXPECT_TRUE(served.empty());

    // The player: 1 s of service at 10x takes about 0.1 s.
    auto& player = Player();
    MoveTo(player, *station);
    Steps(3);
    EXPECT_TRUE(cashier->PlayerInStation());
    Steps(5);
    // The 8 steps since the player arrived make 0.16 s, against 0.1 s at 10x and 1 s at normal
    // speed. The assert also guards the read of served[0] below.
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(served[0], &customer);
}

TEST_F(CashierTest, AStaffCashierServesAtItsOwnSpeedAndLeavingPausesTheService) {
    auto [cashier, station, counter, timer] = MakeCounter();
    auto& customer = MakeCustomer();
    Vec3 point;
    cashier->EnterCustomerOnQueue(&customer, point);
    int served = 0;
    cashier->OnCustomerTimerEnded.Add(cashier, [&served](Customer*) { ++served; });
    customer.Owner().SetActive(true);
    MoveTo(customer.Owner(), *counter);
    auto& staff = Body("Staff");
    staff.AddComponent<FastNpcCashier>();
    MoveTo(staff, *station);
    Steps(12);  // about 0.2 s of 0.5 s at 2x
    EXPECT_EQ(cashier->CashiersHere(), 1);
    EXPECT_EQ(served, 0);
    staff.GetTransform().SetPosition({100, 0, -100});
    Steps(2);
    EXPECT_EQ(cashier->CashiersHere(), 0);
    // Read after the staff has left, so the 50 steps that follow compare a timer that is already
    // paused.
    const float remaining = timer->RemainingTime();
    Steps(50);
    EXPECT_FLOAT_EQ(timer->RemainingTime(), remaining) << "paused while nobody works the counter";
    MoveTo(staff, *station);
    // 20 steps at 2x cover 0.8 s of the 1 s service. That is enough for what was left but not for
    // a fresh start, so this also shows that the service resumes where it paused.
    Steps(20);
    EXPECT_EQ(served, 1);
}

TEST_F(CashierTest, PaymentsRoundHalfToEvenAndLandTogetherAfterTheIdleDelay) {
    tuning->cashierParameters.secondsIdleBeforePayoutIsGiven = 1.f;
    auto [cashier, station, counter, timer] = MakeCounter();
    auto* money = Product("Money");
    auto& intake = *rt().CreateObject("Intake").AddComponent<Quenlo::Bank::Inventory>();
    // An empty slot with room for 1000, so the limits that matter below are those of the piles, 20
    // and 10.
    intake.slots.push_back(Quenlo::Bank::Slot::CreateSlot(money, 0, 1000));
    auto& pile1 = *rt().CreateObject("Pile1").AddComponent<Quenlo::Bank::Inventory>();
    pile1.slots.push_back(Quenlo::Bank::Slot::CreateSlot(money, 0, 20));
    auto& pile2 = *rt().CreateObject("Pile2").AddComponent<Quenlo::Bank::Inventory>();
    pile2.slots.push_back(Quenlo::Bank::Slot::CreateSlot(money, 0, 10));
    auto& piles = rt().CreateObject("Piles");
    piles.SetActive(false);
    auto* multi = piles.AddComponent<MoneyPileMechanic::MultiMoneyPile>();
    multi->inventory.Reset(&intake);
    // The order of this list is the order of filling: pile1 takes money until it is full, then
    // pile2.
    multi->moneyPiles = {engine::Ref<Quenlo::Bank::Inventory>(&pile1), engine::Ref<Quenlo::Bank::Inventory>(&pile2)};
    piles.SetActive(true);
    // The intake joins the two sides: the cashier pays into it and the MultiMoneyPile spreads what
    // arrives there over the piles.
    cashier->inventory.Reset(&intake);

    auto* apple = PricedProduct("Apple", 3);
    auto* pear = PricedProduct("Pear", 5);
    auto* unpriced = Product("Pebble");
    auto& staff = Body("Staff");
    auto* npc = staff.AddComponent<FastNpcCashier>();
    MoveTo(staff, *station);
    // The staff has to be registered in the station before the first payment, or its 1.5
    // multiplier would not apply.
    Steps(2);
    (void)npc;

    std::vector<int32_t> accumulated;
    cashier->OnCashierPayoutAccumulated.Add(cashier,
                                            [&accumulated](int32_t total, bool) { accumulated.push_back(total); });
    std::vector<int32_t> paid;
    cashier->OnCashierPaidOut.Add(cashier, [&paid](int32_t amount, bool) { paid.push_back(amount); });

    // Carts of 3 and 5 x 1.5: 4.5 rounds to 4, 7.5 to 8; a unit without prices counts 0 with a warning.
    auto& first = MakeCustomer(1, {{apple, 1}, {unpriced, 2}});
    auto& second = MakeCustomer(1, {{pear, 1}});
    Vec3 point;
    cashier->EnterCustomerOnQueue(&first, point);
    cashier->EnterCustomerOnQueue(&second, point);
    // The payment event is raised by hand, so this test depends neither on the service timer nor
    // on the counter trigger.
    first.OnFinishedPayingCashier.Invoke(first.ShoppingCart());
    Steps(25);  // 0.5 s: still idle
    second.OnFinishedPayingCashier.Invoke(second.ShoppingCart());
    // The event carries the running total, not the single payment: 4, then 4 + 8 = 12. Rounding
    // halves up would give 5 and 13.
    EXPECT_EQ(accumulated, (std::vector<int32_t>{4, 12}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Pebble"));
    // 0.9 s after the second payment but 1.4 s after the first, so an empty list shows that each
    // payment restarts the idle delay.
    Steps(45);
    EXPECT_TRUE(paid.empty()) << "within a second of the last payment";
    Steps(10);
    ASSERT_EQ(paid, (std::vector<int32_t>{12}));
    // 12 into piles of 20 and 10; nothing is dropped yet.
    EXPECT_EQ(pile1.Amount(), 12);
    // While a pile has room, Inventory() gives the first such pile; pile1 holds 12 of 20.
    EXPECT_EQ(multi->Inventory(), &pile1);

    // 25 more: 8 fill the first pile, 10 the second, 7 are dropped.
    intake.Add(money, 25);
    EXPECT_EQ(pile1.Amount(), 20);
    EXPECT_EQ(pile2.Amount(), 10);
    EXPECT_TRUE(multi->ArePilesFull());
    EXPECT_EQ(multi->Inventory(), &pile2) << "all full: the last pile";
}

TEST_F(CashierTest, CustomersPickTheOpenCounterWithTheShortestQueueTheFirstOnATie) {
    auto first = MakeCounter(0.f);
    auto second = MakeCounter(20.f);
    auto third = MakeCounter(40.f);
    // No player exists in this test, so the third counter cannot be chosen although its queue
    // stays the shortest.
    third.cashier->onlyWorksWithPlayer = true;
    Steps(1);
    EXPECT_EQ(CashierManager::CashierWithLeastPeopleOnQueue(), first.cashier) << "a tie goes to the first registered";
    Vec3 point;
    first.cashier->EnterCustomerOnQueue(&MakeCustomer(), point);
    EXPECT_EQ(CashierManager::CashierWithLeastPeopleOnQueue(), second.cashier);
    second.cashier->EnterCustomerOnQueue(&MakeCustomer(), point);
    EXPECT_EQ(CashierManager::CashierWithLeastPeopleOnQueue(), first.cashier)
        << "the empty counter only works with the player";
    // The manager's total runs over the counters: one customer at the first and one at the second.
    EXPECT_EQ(CashierManager::NumberOfCustomersInQueues(), 2);
    first.cashier->Owner().SetActive(false);
    second.cashier->Owner().SetActive(false);
    // A counter that is switched off is no candidate, and the remaining one needs the player, so
    // callers have to expect null.
    EXPECT_EQ(CashierManager::CashierWithLeastPeopleOnQueue(), nullptr);
    // The search by position does not apply the player rule: x 38 is 2 m from the third counter,
    // which is returned.
    EXPECT_EQ(CashierManager::ClosestCashierToPosition({38, 0, 0}), third.cashier);
}

}  // namespace
