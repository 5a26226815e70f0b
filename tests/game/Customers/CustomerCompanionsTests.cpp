// The optional parts of a customer: the money pickup at a shelf, trash on a timer, and the look at a
// boosted exotic shelf.
#include "CustomersFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "src/Quenlo.Bank/Collectable.h"
#include "src/game/Customers/CustomerChangeOnSpecialShelf.h"
#include "src/game/Customers/DropMoneyOnProductAcquired.h"
#include "src/game/Customers/DropTrashOnTimer.h"
#include "src/game/Extras/SpawnAnimation.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Shelves/ShelfBoost.h"

namespace customerstest {

using Customers::CustomerChangeOnSpecialShelf;
using Customers::DropMoneyOnProductAcquired;
using Customers::DropTrashOnTimer;

// OnLeftShelf is raised by hand with routing switched off, so the shopper stays at z 2 and both
// ends of the coin's flight are known positions.
TEST_F(CustomersTest, MoneyIsDroppedBesideTheShelfAtTheProductsDropPrice) {
    auto* prices = rt().CreateAsset<Products::ProductPricesComponent>("Apple prices");
    prices->dropProductPrice = 7;
    apple->Add(prices);
    auto* pear = Product("Pear");
    auto* apples = MakeShelf(apple, 5, 5, {}, Vec3(0.f, 0.f, 5.f)).shelf;
    auto* pears = MakeShelf(pear, 5, 5, {}, Vec3(4.f, 0.f, 5.f)).shelf;
    // The dormant template stays out of FindObjectsOfType, which is why the later search can come
    // back empty while the template exists.
    auto& pickup = rt().CreateDormantObject("Coin pickup", nullptr, *rt().ActiveScene());
    auto* collectable = pickup.AddComponent<Quenlo::Bank::Collectable>();
    pickup.AddComponent<Extras::SpawnAnimation>();

    auto& o = rt().CreateObject("Shopper");
    o.GetTransform().SetPosition({0.f, 0.f, 2.f});
    // The shopper is inactive while its parts are added and wired, so the drop component first
    // goes live with its product list and coin template in place.
    o.SetActive(false);
    auto& customer = Build(o);
    auto* drop = o.AddComponent<DropMoneyOnProductAcquired>();
    // Apple alone is listed, so leaving the pear shelf must drop nothing.
    drop->resources.emplace_back(apple);
    drop->collectableMoney.Reset(collectable);
    o.SetActive(true);
    Routing(customer).SetEnabled(false);

    Routing(customer).OnLeftShelf.Invoke(pears);
    EXPECT_TRUE(rt().FindObjectsOfType<Quenlo::Bank::Collectable>().empty()) << "pears drop nothing";
    // The landing spot may differ from coin to coin, so twenty drops are sampled and each is
    // checked against a range instead of one point.
    for (int i = 0; i < 20; ++i) Routing(customer).OnLeftShelf.Invoke(apples);
    auto dropped = rt().FindObjectsOfType<Quenlo::Bank::Collectable>();
    ASSERT_EQ(dropped.size(), 20u);
    for (auto* coin : dropped) {
        EXPECT_EQ(coin->amount, 7);
        const Vec3 target = coin->GetComponent<Extras::SpawnAnimation>()->targetPosition;
        // Flat ignores height, which puts the target on a circle of 1.5 around the shelf. With the
        // 45 degree bound, z is at most 5 - 1.5 * 0.707, about 3.94, on the side facing the
        // shopper at z 2.
        EXPECT_NEAR(Flat(target, {0.f, 0.f, 5.f}), 1.5f, 1e-4f);
        // Within 45 degrees either side of the line from the shelf to the customer (-z).
        EXPECT_LE(target.z, 5.f - 1.5f * std::cos(glm::radians(45.f)) + 1e-4f);
        EXPECT_EQ(Pos(*coin), Pos(customer)) << "it starts at the customer";
    }

    // The flag is changed on the live component and read at the next drop. Apples are still
    // listed, so the count staying at 20 is due to the flag and not to the product filter.
    drop->dropOnlyExoticProducts = true;
    Routing(customer).OnLeftShelf.Invoke(apples);
    EXPECT_EQ(rt().FindObjectsOfType<Quenlo::Bank::Collectable>().size(), 20u) << "an ordinary shelf drops nothing";
}

// Every range here is 1 to 2, and the exact expectations (a delay of 1, one piece a drop) rely on
// the upper end being left out.
TEST_F(CustomersTest, TrashFallsOnTheTimerUpToItsLimitAndStopsAtTheCashier) {
    auto& trash = rt().CreateDormantObject("Trash", nullptr, *rt().ActiveScene());
    trash.SetTag("Trash");
    trash.AddComponent<engine::MeshRenderer>();
    // Each call builds a separate customer with its own timer and drop count. Both share the one
    // trash template, so the final piece count adds up over the two.
    auto make = [&](const std::string& name, bool onlyShopping) {
        auto& o = rt().CreateObject(name);
        o.SetActive(false);
        auto& customer = Build(o);
        auto* timer = o.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>();
        // The timer must not run by itself, because the drop component decides when the first
        // delay begins.
        timer->playOnStart = false;
        auto* drops = o.AddComponent<DropTrashOnTimer>();
        drops->listOfTrashTemplates.emplace_back(&trash);
        drops->minRandomTrashDrop = 1;
        drops->maxRandomTrashDrop = 2;
        drops->maxTrashThrownPerCustomer = 3;
        drops->minRandomDelayBetweenTrashDrops = 1;
        drops->maxRandomDelayBetweenTrashDrops = 2;
        drops->minDelayBeforeFirstTrash = 1;
        drops->onlyDropsDuringShopping = onlyShopping;
        drops->customer.Reset(&customer);
        drops->cooldownTimer.Reset(timer);
        o.SetActive(true);
        Routing(customer).SetEnabled(false);
        return drops;
    };
    auto* free = make("Litterer", false);
    int raised = 0;
    Keep(free->OnTrashDropped.Add([&] { ++raised; }));
    // Half a second is short of the first delay of 1 s. The 0.6 s after it brings the total to 1.1
    // s, just past the delay and well before a second drop.
    rt().StepSeconds(0.5, kFrame);
    EXPECT_EQ(free->TimesDroppedTrash(), 0);
    rt().StepSeconds(0.6, kFrame);
    EXPECT_EQ(free->TimesDroppedTrash(), 1) << "the first after its delay";
    // At one drop a second, five more seconds would have room for about five, so a total of 3
    // shows that the limit stopped it.
    rt().StepSeconds(5.0, kFrame);
    EXPECT_EQ(free->TimesDroppedTrash(), 3);
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(free->TrashDropDelay(), 1);

    // The first customer has used up its limit by now, so pieces that appear from here on come
    // from this one.
    auto* tidy = make("Tidy", true);
    rt().StepSeconds(1.1, kFrame);
    ASSERT_EQ(tidy->TimesDroppedTrash(), 1);
    // The cashier argument is null because the event itself ends the shopping phase for the drop
    // component. The five seconds that follow would otherwise allow two more drops before the
    // limit of 3.
    tidy->customer->OnGoingToCashier.Invoke(nullptr);
    rt().StepSeconds(5.0, kFrame);
    EXPECT_EQ(tidy->TimesDroppedTrash(), 1) << "no more once on the way to pay";
    // Pieces are counted through their renderers and the tag that clones take from the template: 3
    // from the first customer and 1 from the second. The dormant template is not among them.
    int pieces = 0;
    for (auto* o : rt().FindObjectsOfType<engine::MeshRenderer>())
        if (o->Owner().CompareTag("Trash")) ++pieces;
    EXPECT_EQ(pieces, 4);
}

// The shopper is told of three arrivals in turn: at an ordinary shelf, at an exotic one before its
// boost, and at the same one during it.
TEST_F(CustomersTest, TheLookChangesAtABoostedExoticShelfOnly) {
    auto* exotic = Product("Caviar");
    auto looked = MakeShelf(exotic, 6, 0, {}, Vec3(0.f, 0.f, 5.f), true, false);
    auto& shelfObject = looked.shelf->Owner();
    shelfObject.AddComponent<Quenlo::Utils::CooldownTimerBehaviour>()->playOnStart = false;
    auto* boost = shelfObject.AddComponent<Shelves::ShelfBoost>();
    // The shelf's object is switched on after the timer and the boost are both attached.
    shelfObject.SetActive(true);
    auto* ordinary = MakeShelf(apple, 6, 6).shelf;

    auto& o = rt().CreateObject("Shopper");
    o.SetActive(false);
    auto& customer = Build(o);
    auto& vfx = rt().CreateObject("Sparkles", &o.GetTransform());
    // The effect starts hidden, so its active flag alone tells whether the look has changed.
    vfx.SetActive(false);
    auto* renderer = o.AddComponent<engine::MeshRenderer>();
    auto* gold = rt().CreateAsset<engine::Material>("Gold");
    auto* change = o.AddComponent<CustomerChangeOnSpecialShelf>();
    change->enabledVfx.Reset(&vfx);
    change->meshRendererToChangeMaterial.Reset(renderer);
    change->newMaterialForMeshRenderer.Reset(gold);
    o.SetActive(true);
    Routing(customer).SetEnabled(false);

    // One check after both arrivals covers two conditions, since either a plain shelf or an
    // unboosted exotic one could have switched the effect on.
    Routing(customer).OnReachedShelf.Invoke(ordinary);
    Routing(customer).OnReachedShelf.Invoke(looked.shelf);
    EXPECT_FALSE(vfx.ActiveSelf()) << "not boosted yet";
    boost->ActivateBoostEffect();
    // The arrival is raised again because the look is decided when a shelf is reached.
    Routing(customer).OnReachedShelf.Invoke(looked.shelf);
    EXPECT_TRUE(vfx.ActiveSelf());
    EXPECT_EQ(renderer->SharedMaterial(), gold);
}

}  // namespace customerstest
