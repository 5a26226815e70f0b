// Money moved through triggers: the pacing formulas, a buyer paying a buyable tick by tick, the inventory
// purse, a collector taking a dropped amount whole, and a generator's income while the game was away.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/services/Application.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Buyer.h"
#include "src/Quenlo.Bank/Collectable.h"
#include "src/Quenlo.Bank/Collector.h"
#include "src/Quenlo.Bank/Generator.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/TransationMethod.h"

namespace bank_test {
namespace {

using namespace Quenlo::Bank;

// A buyable that takes up to what is left of a price.
class Till : public engine::Behaviour, public IBuyable {
public:
    // The sum of amounts taken stays between 0 and price as long as the offers are not negative,
    // so price - paid is what is still owed.
    int32_t price = 100;
    int32_t paid = 0;
    engine::Ref<Resource> currency;

    int32_t Spend(int32_t amount) override {
        // Takes the smaller of the offer and the rest of the price. With price 100 and paid 95, an
        // offer of 10 takes 5 and the next takes 0. The return value tells the payer how much was
        // really accepted.
        const int32_t taken = std::min(amount, price - paid);
        paid += taken;
        return taken;
    }
    Resource* Currency() const override { return currency.Get(); }
    // The nominal tick that the expected amounts below are built on: ticks of 10 until the payer
    // or the price runs short.
    int32_t AmountSpentIdeallyEachInteraction() const override { return 10; }
    // The till brings no pacing of its own; the tests put it on the visitor through Visitor.
    Quenlo::Bank::TransationMethod* TransationMethod() const override { return nullptr; }
    int32_t TotalCost() const override { return price; }
    bool UseEffects() const override { return false; }
    void EnterBuyable(Buyer*) override {}
    void ExitBuyable(Buyer*) override {}
};

// Common ground for the payment tests. A test builds a trigger zone and a visitor standing apart
// from it, sets up both, then calls Enter and steps the runtime. What was paid or collected is
// read from the till, the visitor's events and money.
class TransactionTest : public engine::testing::RuntimeTest {
protected:
    TransactionTest() {
        rt().CreateScene("Market");
        money = rt().CreateAsset<Resource>("Money");
    }
    // A trigger cube with sides of 2, left at the position a new object gets. Enter moves visitors
    // to the origin, so a zone that is placed elsewhere would not be met.
    engine::SceneObject& Zone(const std::string& name) {
        auto& zone = rt().CreateObject(name);
        auto* box = zone.AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize(engine::Vec3(2.f));
        return zone;
    }
    // Makes a payer or collector of type T that deals in money at the given pacing. It works for
    // types that have both a currencies list and a method reference.
    template <class T>
    T& Visitor(const std::string& name, Quenlo::Bank::TransationMethod* pacing) {
        auto& object = rt().CreateObject(name);
        // Ten units out, a sphere of radius 0.4 is well clear of the cube, which reaches 1 unit
        // from its centre. Nothing is paid before Enter, so a test can still change the visitor.
        object.GetTransform().SetPosition({10, 0, 0});
        object.AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        auto* visitor = object.AddComponent<T>();
        visitor->currencies.emplace_back(money);
        visitor->method.Reset(pacing);
        return *visitor;
    }
    // A cooldown of 0 leaves no pause between ticks; a positive one is in seconds.
    template <class T>
    T* Pacing(float cooldown) {
        auto* pacing = rt().CreateAsset<T>("Pacing");
        pacing->cooldownForBuy = cooldown;
        return pacing;
    }
    // This just moves the visitor. The contact is found by a later step, so a test must step the
    // runtime before it expects a payment.
    void Enter(engine::Behaviour& visitor) { visitor.Owner().GetTransform().SetPosition({0, 0, 0}); }
    // Advances by exactly one fixed interval, so that a call stands for one physics step and the
    // ticks can be counted call by call.
    void PhysicsStep() { rt().Step(engine::Time::FixedDeltaTime()); }

    Resource* money = nullptr;
};

TEST_F(TransactionTest, ABuyerPaysOneTickOnEntryAndThenOneEachPhysicsStepWithoutTheCache) {
    // 35 is not a multiple of 10, which forces a short last payment: 10 + 10 + 10 + 5.
    money->SetCurrentValue(35);
    auto& till = *Zone("Till").AddComponent<Till>();
    till.currency.Reset(money);
    auto& buyer = Visitor<Buyer>("Buyer", Pacing<BasicTransationMethod>(0.f));
    buyer.useCache = false;
    std::vector<int32_t> ticks;
    Keep(buyer.OnBuy.Add([&](int32_t paid) { ticks.push_back(paid); }));
    Enter(buyer);
    PhysicsStep();  // the entry tick and the step's own
    EXPECT_EQ(ticks, (std::vector<int32_t>{10, 10}));
    PhysicsStep();
    PhysicsStep();  // 5 coins are left for a tick of 10
    // The wallet is empty by now. This extra step shows that an empty wallet adds no tick at all,
    // not even one of 0.
    PhysicsStep();
    EXPECT_EQ(ticks, (std::vector<int32_t>{10, 10, 10, 5}));
    EXPECT_EQ(money->CurrentValue(), 0);
    // What left the wallet arrived at the till, which still has 65 to go.
    EXPECT_EQ(till.paid, 35);
}

TEST_F(TransactionTest, WithTheCacheTheBuyerPaysPerFrameAfterItsPause) {
    // Enough money that the wallet does not limit the payment; the pause alone decides how much is
    // paid.
    money->SetCurrentValue(1000);
    auto& till = *Zone("Till").AddComponent<Till>();
    till.currency.Reset(money);
    auto& buyer = Visitor<Buyer>("Buyer", Pacing<BasicTransationMethod>(0.1f));
    Enter(buyer);
    // 25 frames of 0.02 s. One tick on entry and about four more make 50, and the bounds below
    // leave room for one tick either way, as the float sums may end a pause a frame earlier or
    // later.
    rt().StepSeconds(0.5, 0.02);
    // Entry, then one tick each time the 0.1 s pause has run out: about every sixth frame.
    EXPECT_GE(till.paid, 40);
    EXPECT_LE(till.paid, 60);
    // However many ticks fitted in, the wallet lost exactly what the till received.
    EXPECT_EQ(money->CurrentValue(), 1000 - till.paid);
}

TEST_F(TransactionTest, AnInventoryPursePaysOnlyWhatItHolds) {
    money->SetCurrentValue(500);
    auto& till = *Zone("Till").AddComponent<Till>();
    till.currency.Reset(money);
    auto& buyer = Visitor<Buyer>("Buyer", Pacing<BasicTransationMethod>(0.f));
    auto* purse = buyer.Owner().AddComponent<Inventory>();
    Slot slot;
    slot.resource.Reset(money);
    slot.maxAmount = 100;
    // Less than the nominal tick of 10, so the first payment must be cut to 3 and nothing remains
    // for a second.
    slot.amount = 3;
    purse->slots.push_back(slot);
    // Both the flag and the reference are set here, before Enter, so that the entry tick already
    // draws on the purse.
    buyer.useInventory = true;
    buyer.inventory.Reset(purse);
    buyer.useCache = false;
    Enter(buyer);
    // Several frames, to show that an emptied purse does not fall back on the 500 in the wallet.
    rt().StepFrames(5);
    EXPECT_EQ(till.paid, 3);
    EXPECT_EQ(purse->GetAmountOf(money), 0);
    EXPECT_EQ(money->CurrentValue(), 500);  // the wallet is not the purse
}

TEST_F(TransactionTest, PacingFormulas) {
    auto* growing = Pacing<DecreaseCooldownWithIncreaseValueTransationMethod>(0.1f);
    growing->EnterInteraction();
    std::vector<int32_t> values;
    std::vector<float> pauses;
    // The value is asked for before the pause in each round, so a value reflects the pause of the
    // round before. That is why the growth shows one index later than the pause that triggers it.
    for (int i = 0; i < 22; ++i) {
        values.push_back(growing->GetValueSpentPerInteraction(10, 0));
        pauses.push_back(growing->GetCooldownTime(0));
    }
    // Each tick divides the pause by 1.1: 0.1 / 1.1 = 0.0909, then 0.0909 / 1.1 = 0.0826. After 18
    // ticks it is still 0.0180, and after 19 it is 0.0164, below a sixtieth.
    EXPECT_NEAR(pauses[0], 0.0909f, 1e-4f);
    EXPECT_NEAR(pauses[1], 0.0826f, 1e-4f);
    // The pause reaches a sixtieth after 19 ticks; the value grows from the tick after.
    EXPECT_EQ(values[18], 10);
    EXPECT_LE(pauses[18], 0.016666668f);
    EXPECT_EQ(values[19], 11);
    EXPECT_EQ(values[20], 12);

    auto* rising = Pacing<IncreaseValueTransationMethod>(0.1f);
    rising->EnterInteraction();
    // The same arguments give a different result on the second call: the asset keeps a count
    // between calls, so the order and number of calls matter.
    EXPECT_EQ(rising->GetValueSpentPerInteraction(10, 0), 11);
    EXPECT_EQ(rising->GetValueSpentPerInteraction(10, 0), 12);

    auto* fixed = Pacing<FixedTimeTransationMethod>(0.1f);
    fixed->time = 2.f;
    // This formula depends on the frame length, so a frame of 0.02 s has to run before the first
    // query.
    rt().Step(0.02);
    // The total is spread over the frames that fit in the time: 1000 * 0.02 / 2 = 10. For 50 the
    // share is half a coin, which is raised to 1 so that the payment still moves on.
    EXPECT_EQ(fixed->GetValueSpentPerInteraction(1, 1000), 10);
    EXPECT_EQ(fixed->GetValueSpentPerInteraction(1, 50), 1);
    // With no time to spread it over, the whole amount is due in one tick.
    fixed->time = 0.f;
    EXPECT_EQ(fixed->GetValueSpentPerInteraction(1, 50), 50);
}

// Ticks of 3, whatever the nominal amount.
class TicksOfThree : public TransationMethod {
public:
    // Smaller than the drop of 5 and no divisor of it, so a collection that followed the pacing
    // would show up as several parts or a wrong sum.
    int32_t GetValueSpentPerInteraction(int32_t, int32_t) override { return 3; }
};

TEST_F(TransactionTest, ACollectableIsTakenWholeByOneCollection) {
    auto& drop = *Zone("Drop").AddComponent<Collectable>();
    drop.currency.Reset(money);
    drop.amount = 5;
    auto* threes = rt().CreateAsset<TicksOfThree>("Threes");
    auto& collector = Visitor<Collector>("Collector", threes);
    std::vector<int32_t> got;
    Keep(collector.OnCollect.Add([&](int32_t n) { got.push_back(n); }));
    Enter(collector);
    rt().StepFrames(3);
    // A tick of 3 used to credit 3 and destroy the other 2 with the pickup.
    EXPECT_EQ(got, (std::vector<int32_t>{5}));
    // The wallet started empty, so it holds the drop and nothing else.
    EXPECT_EQ(money->CurrentValue(), 5);
    EXPECT_EQ(rt().FindObjectByName("Drop"), nullptr);
}

// Adds a wall clock that the test moves by hand. The generator reads its time away from that
// clock, so hours can pass without stepping the runtime, while the cooldown timer still runs on
// stepped time.
class GeneratorTest : public TransactionTest {
protected:
    using Clock = engine::Application::Clock;
    GeneratorTest() {
        // The lambda reads now through this at each call, so changing the member is enough to move
        // the clock.
        engine::Application::SetWallClock([this] { return now; }, std::chrono::seconds(0));
    }
    // The clock function holds a pointer to this fixture and must be replaced before the fixture
    // is gone.
    ~GeneratorTest() override { engine::Application::UseSystemClock(); }

    Generator& Build() {
        auto& object = rt().CreateObject("Pile");
        // Kept inactive while the parts are added and linked; the activation at the end then finds
        // all references set.
        object.SetActive(false);
        auto* stock = object.AddComponent<Inventory>();
        Slot slot;
        slot.resource.Reset(money);
        // Far above any income in these tests, so the slot's limit does not cut the sums.
        slot.maxAmount = 100000;
        stock->slots.push_back(slot);
        auto* timer = object.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>();
        timer->time = 10.f;
        // The timer stands still until a test plays it, which keeps timer income out of the sums
        // for time away.
        timer->playOnStart = false;
        auto* stamp = object.AddComponent<Quenlo::SaveSystem::PersistentStringBehaviour>();
        stamp->key = "Pile.Away";
        auto* generator = object.AddComponent<Generator>();
        generator->inventory.Reset(stock);
        generator->cooldownTimer.Reset(timer);
        generator->offlineEarningsPersistent.Reset(stamp);
        generator->useOfflineEarnings = true;
        generator->gain = 4;
        object.SetActive(true);
        return *generator;
    }
    // The order matters: the pause stamps the old time, the clock moves, and the resume measures
    // the difference. Negative seconds stand for a clock that was set back.
    void Away(double seconds) {
        rt().NotifyPause(true);
        now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        rt().NotifyPause(false);
    }

    Clock::time_point now = Clock::time_point(std::chrono::seconds(1'700'000'000));
};

TEST_F(GeneratorTest, IncomeWhileAwayIsCreditedOnceAndNeverNegative) {
    auto& generator = Build();
    rt().StepFrames(1);  // the start: no stamp yet, nothing earned
    EXPECT_EQ(generator.Inventory()->Amount(), 0);

    Away(95.0);
    EXPECT_EQ(generator.Inventory()->Amount(), 38);  // 9.5 timer lengths of 4
    rt().NotifyPause(false);                         // back again without leaving: counted once
    EXPECT_EQ(generator.Inventory()->Amount(), 38);

    Away(-3600.0);  // the clock was set back
    // The time away is negative and earns nothing, but the stamp follows the clock back. Without
    // that, the start below would see a stamp in its future and earn nothing for its 20 s.
    EXPECT_EQ(generator.Inventory()->Amount(), 38);

    // A scene start counts from the last stamp, also once.
    now += std::chrono::seconds(20);
    // The scene and the assets went with the old runtime and are made anew; the stored stamp
    // stays. The new stock starts empty, so the sum below is the income of this start alone.
    Restart();
    rt().CreateScene("Market");
    money = rt().CreateAsset<Resource>("Money");
    auto& again = Build();
    rt().StepFrames(2);
    // 20 s are two timer lengths of 4. The second frame above would show a double credit as 16.
    EXPECT_EQ(again.Inventory()->Amount(), 8);
    // The stamp has moved up to the present: 1700000000 + 95 - 3600 + 20.
    EXPECT_EQ(engine::StoredSettings::Current().GetString("Pile.Away", ""), "1699996515.000");
}

TEST_F(GeneratorTest, EachTimeOutAddsTheGainAndRestartsTheTimer) {
    auto& generator = Build();
    generator.useOfflineEarnings = false;
    generator.CooldownTimerBehaviour()->Play();
    // The 10 s timer runs out at about 10 s and 20 s; a third time would need 30 s. Play was
    // called once, so the second gain proves that the timer restarts itself.
    rt().StepSeconds(25.0, 0.02);
    EXPECT_EQ(generator.Inventory()->Amount(), 8);
}

}  // namespace
}  // namespace bank_test
