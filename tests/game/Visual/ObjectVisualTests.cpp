// The object visuals and world labels: treadmill boxes by spline position and truck, the keep-on-screen
// clamp, price plates (culture, boost), coin texts, cart totals, reaction balloons, the label orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/services/NumberText.h"
#include "engine/spline/SplineFollower.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"
#include "src/game/Market/ToggleMarketPhaseButton.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/Visual/CoinTextAnimated.h"
#include "src/game/Visual/CustomerVisuals.h"
#include "src/game/Visual/ExpansionVisual.h"
#include "src/game/Visual/ObjectVisuals.h"
#include "src/game/Visual/ProductPricePlate.h"
#include "src/game/Visual/Treadmill.h"
#include "tests/game/MarketFixture.h"

namespace {

using namespace Quenlo::Tillbrook::Visual;
using Quenlo::Tillbrook::Products::ProductPricesComponent;
using Quenlo::Tillbrook::Shelves::ShelfBoost;

// These tests build small groups of objects, raise the events that drive the visuals and read back
// labels, animator parameters, transforms and active states. Objects are mostly created dormant,
// given their components and references, and then brought to life, so start-up code sees a
// complete setup. Time moves only through the explicit steps, which lets a test look just before
// and just after a delay. Several of the events and the display culture are static, so they reach
// beyond a single object.
class ObjectVisualTest : public markettest::MarketTest {
protected:
    // The display culture is shared by the whole process. Resetting it in the destructor also
    // covers a test that stops early at a failed assertion, so no later test formats its numbers
    // with a leftover culture.
    ~ObjectVisualTest() override { engine::Culture::SetDisplay(engine::Culture::Invariant()); }

    // The names become the controller's parameters, bools first and then triggers. An animator
    // needs the parameter declared here before a test can read it back by name.
    engine::AnimatorController* Controller(const std::vector<std::string>& bools,
                                           const std::vector<std::string>& triggers = {}) {
        auto* c = rt().CreateAsset<engine::AnimatorController>("Controller");
        for (auto& n : bools) c->parameters.push_back({n, engine::AnimatorParameterType::Bool});
        for (auto& n : triggers) c->parameters.push_back({n, engine::AnimatorParameterType::Trigger});
        return c;
    }
    engine::SceneObject& Dormant(const std::string& name, engine::SceneObject* parent = nullptr) {
        return rt().CreateDormantObject(name, parent ? &parent->GetTransform() : nullptr, *rt().ActiveScene());
    }
    engine::ui::Text* Label(engine::SceneObject& o) { return o.AddComponent<engine::ui::Text>(); }
    // The price is not a field of the product itself: it sits in a separate component attached to
    // the product, which is where price labels have to find it.
    Quenlo::Bank::Resource* Priced(const std::string& name, int32_t price) {
        auto* product = Product(name);
        auto* prices = rt().CreateAsset<ProductPricesComponent>(name + " prices");
        prices->productPrice = price;
        prices->productName = name;
        product->Add(prices);
        return product;
    }
};

// The table brackets both limits closely: a box shows up to 0.238 and from 0.939, and is hidden
// from 0.239 to 0.938.
TEST_F(ObjectVisualTest, TreadmillBoxesShowNearTheEndsOfTheirPathOnlyWhileTheTruckIsStopped) {
    const std::vector<std::pair<float, bool>> boxes = {{0.f, true},     {0.238f, true}, {0.239f, false}, {0.5f, false},
                                                       {0.938f, false}, {0.939f, true}, {1.f, true}};
    auto& belt = Dormant("Treadmill");
    auto* treadmill = belt.AddComponent<TreadmillBoxesVisual>();
    std::vector<engine::SplineFollower*> followers;
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto& box = Dormant("Box" + std::to_string(i), &belt);
        box.AddComponent<engine::Animator>()->controller.Reset(Controller({"Show"}));
        auto* follower = box.AddComponent<engine::SplineFollower>();
        // With zero speed a box stays exactly at the position the test gives it, so the values
        // next to a limit cannot drift across it.
        follower->speed = 0.f;
        followers.push_back(follower);
    }
    rt().BringToLife(belt);
    treadmill->GetChildAnimators();
    // The lambda below indexes this list by box number, so a wrong size must end the test here.
    ASSERT_EQ(treadmill->boxesAnimators.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) followers[i]->SetPosition(boxes[i].first);
    auto shown = [&](size_t i) { return treadmill->boxesAnimators[i].animator->GetBool("Show"); };

    rt().Step(0.02);  // the first check, with the truck taken as stopped
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(shown(i), boxes[i].second) << "at " << boxes[i].first;

    TruckAnimationEvents::OnTruckLeft.Invoke();
    rt().Step(0.1);
    EXPECT_TRUE(shown(0));  // not checked again before 0.2 s
    // Together with the 0.1 s before, 0.3 s have passed since the truck left, which is beyond the
    // 0.2 s interval, so a check has run and hidden even the boxes at the ends.
    rt().StepSeconds(0.2, 0.02);
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_FALSE(shown(i)) << "at " << boxes[i].first;

    TruckAnimationEvents::OnTruckStopped.Invoke();
    // Box 3 moves from 0.5, where it was hidden, to 0.1, inside the first range. It must show
    // after the next check, while box 2 at 0.239 stays hidden although the truck has stopped.
    followers[3]->SetPosition(0.1f);
    rt().StepSeconds(0.3, 0.02);
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(shown(2));
}

TEST_F(ObjectVisualTest, AnOffScreenLabelSticksToTheNearestEdgeAtItsDepthAndReturnsWhenItsPlaceIsInView) {
    auto& cameraObject = rt().CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    struct Case {
        const char* edge;
        engine::Vec3 start;
        float x, y;  // the viewport point it must stick to (-1: anywhere inside)
    };
    // Each start lies 10 units in front of the camera at the origin but far off to a side. The
    // viewport runs from 0 to 1 on both axes, so left is x = 0 and top is y = 1, and the corner
    // case must be clamped on both axes at once.
    const std::vector<Case> cases = {{"left", {-40, 0, 10}, 0.f, -1.f},
                                     {"right", {40, 0, 10}, 1.f, -1.f},
                                     {"bottom", {0, -40, 10}, -1.f, 0.f},
                                     {"top", {0, 40, 10}, -1.f, 1.f},
                                     {"corner", {-40, -40, 10}, 0.f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        auto& label = Dormant(c.edge);
        label.GetTransform().SetPosition(c.start);
        // A scale other than 1 shows that moving the label to the edge leaves its size alone.
        label.GetTransform().SetLocalScale(engine::Vec3(2.f));
        label.AddComponent<KeepVisualOnScreen>();
        rt().BringToLife(label);
        rt().Step(0.02);
        const engine::Vec3 v = camera->WorldToViewportPoint(label.GetTransform().Position());
        if (c.x >= 0) {
            EXPECT_NEAR(v.x, c.x, 1e-3);
        }
        if (c.y >= 0) {
            EXPECT_NEAR(v.y, c.y, 1e-3);
        }
        // The z of a viewport point is the distance in front of the camera, so the label has moved
        // sideways at its depth and not towards the viewer.
        EXPECT_NEAR(v.z, 10.f, 1e-3);
        EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 2.f);
    }
    // Turned towards its place, the label goes back there.
    auto* right = rt().FindObjectByName("right");
    // The camera moves without turning, so (40, 0, 10) is now straight ahead. The label can return
    // there only if it kept its original place apart from its clamped position.
    cameraObject.GetTransform().SetPosition({40, 0, 0});
    rt().Step(0.02);
    EXPECT_NEAR(glm::length(right->GetTransform().Position() - engine::Vec3(40, 0, 10)), 0.f, 1e-4);
}

TEST_F(ObjectVisualTest, PricePlatesWriteTheDisplayCulturesGroupingAndTwiceThePriceDuringTheirBoost) {
    engine::Culture::SetDisplay({"en", ".", ","});
    auto* apples = Priced("Apples", 1234);
    auto* pears = Priced("Pears", 6);
    // This second price component gives the apples a separate price of 2500 beside the normal
    // 1234, which the bonus case below must pick.
    auto* exotic = rt().CreateAsset<Quenlo::Market::Products::ExoticProductPricesComponent>("Drop");
    exotic->dropProductPrice = 2500;
    apples->Add(exotic);

    struct Case {
        bool kilo;
        bool bonus;
        const char* text;
    };
    // The first two cases differ only in the kilo formatter, which adds the group separator: 1234
    // becomes "$1,234" with it and "$1234" without. The third also sets the bonus flag and so
    // shows 2500 as "$2,500".
    for (const Case& c : std::vector<Case>{{true, false, "$1,234"}, {false, false, "$1234"}, {true, true, "$2,500"}}) {
        auto& o = Dormant("Plate");
        auto* plate = o.AddComponent<ProductPricePlate>();
        plate->productPriceText.Reset(Label(o));
        auto& nameObject = Dormant("Name", &o);
        plate->productName.Reset(Label(nameObject));
        plate->priceTextPrefix = "$";
        plate->useKiloFormatter = c.kilo;
        plate->isShowBonus = c.bonus;
        auto& applesProp = Dormant("ApplesProp", &o);
        auto& pearsProp = Dormant("PearsProp", &o);
        // Each prop is paired with a product, and the plate keeps active the one whose product it
        // currently shows.
        plate->sceneObjectPerProducts = {{engine::Ref<engine::SceneObject>(&applesProp), engine::Ref(apples)},
                                         {engine::Ref<engine::SceneObject>(&pearsProp), engine::Ref(pears)}};
        plate->product.Reset(apples);
        rt().BringToLife(o);
        rt().Step(0.02);
        EXPECT_EQ(plate->productPriceText->text, c.text);
        EXPECT_EQ(plate->productName->text, "Apples");
        EXPECT_TRUE(applesProp.ActiveSelf());
        EXPECT_FALSE(pearsProp.ActiveSelf());
        // Called directly with another product, the plate must swap the props at once, without a
        // further frame.
        plate->OnChangedSector(pears);
        EXPECT_TRUE(pearsProp.ActiveSelf());
        EXPECT_FALSE(applesProp.ActiveSelf());
    }

    // The boostable plate writes nothing until its own boost starts or ends.
    auto& boostObject = rt().CreateObject("Boost");
    auto* boost = boostObject.AddComponent<ShelfBoost>();
    // A second boost is needed because the boost events are static and reach every plate; the
    // plate has to compare the argument with its own shelfBoost.
    auto* other = rt().CreateObject("Other").AddComponent<ShelfBoost>();
    // Pears go from 6 to 12 and apples from 1234 to 2468. The apples still carry the 2500 price,
    // so the doubled text also shows that a boost works from the normal price.
    for (auto [product, boosted, normal] : std::vector<std::tuple<Quenlo::Bank::Resource*, const char*, const char*>>{
             {pears, "12", "6"}, {apples, "2,468", "1,234"}}) {
        auto& o = Dormant("Boostable");
        auto* plate = o.AddComponent<BoostableProductPricePlate>();
        plate->productPriceText.Reset(Label(o));
        plate->product.Reset(product);
        plate->shelfBoost.Reset(boost);
        rt().BringToLife(o);
        rt().Step(0.02);
        EXPECT_EQ(plate->productPriceText->text, "");
        ShelfBoost::OnShelfBoosted.Invoke(other);
        EXPECT_EQ(plate->productPriceText->text, "");
        ShelfBoost::OnShelfBoosted.Invoke(boost);
        EXPECT_EQ(plate->productPriceText->text, boosted);
        ShelfBoost::OnBoostRanOut.Invoke(boost);
        EXPECT_EQ(plate->productPriceText->text, normal);
        // The plate is removed before the next round, so the static boost events reach one
        // boostable plate at a time.
        rt().DestroyImmediate(&o);
    }
}

TEST_F(ObjectVisualTest, ACustomersCoinTextShowsWhatItTookAndCanBeLeftBehindAndRemoved) {
    auto* apples = Priced("Apples", 5);
    auto& customer = Dormant("Customer");
    auto* routing = customer.AddComponent<Quenlo::Tillbrook::Customers::CustomerRoutingAndInteraction>();
    customer.AddComponent<CustomerGotProductBalloon>();
    auto& textObject = Dormant("CoinText", &customer);
    textObject.AddComponent<engine::Animator>()->controller.Reset(Controller({}, {"Show"}));
    auto* coin = textObject.AddComponent<CoinTextAnimated>();
    coin->coinText.Reset(Label(textObject));
    coin->unparentOnPlayAnimation = true;
    coin->destroyAfterShowing = true;
    coin->destroyTimer = 0.5f;
    rt().BringToLife(customer);
    // The label starts out disabled, so nothing is visible before the first purchase.
    EXPECT_FALSE(coin->coinText->Enabled());

    // Three apples at 5 each give the "15" expected below.
    routing->OnProductsAcquired.Invoke(apples, 3);
    EXPECT_EQ(coin->coinText->text, "15");  // no prefix: the bare number
    EXPECT_TRUE(coin->coinText->Enabled());
    EXPECT_TRUE(textObject.GetComponent<engine::Animator>()->IsTriggerSet("Show"));
    // The text has left the customer and become a root object, so it no longer follows or depends
    // on its former parent.
    EXPECT_EQ(textObject.GetTransform().Parent(), nullptr);
    // The reference tests as false once its object is destroyed, so the lifetime can be checked
    // without touching a dead object. At 0.4 s the 0.5 s timer is still running; at 0.6 s it has
    // run out.
    engine::Ref<engine::SceneObject> left(&textObject);
    rt().StepSeconds(0.4, 0.02);
    EXPECT_TRUE(left);
    rt().StepSeconds(0.2, 0.02);
    EXPECT_FALSE(left);

    // Without a label the coin text does nothing at all.
    auto& bare = Dormant("Bare", &customer);
    // No coinText is assigned here. Coming to life and receiving the purchase event must both work
    // with the empty reference and leave the object active.
    auto* silent = bare.AddComponent<CoinTextAnimated>();
    rt().BringToLife(bare);
    EXPECT_TRUE(silent->Enabled());
    routing->OnProductsAcquired.Invoke(apples, 1);
    EXPECT_TRUE(bare.ActiveSelf());
}

TEST_F(ObjectVisualTest, TheCartTextShowsTheCartsFullValueAfterEveryChange) {
    auto& customer = Dormant("Customer");
    auto* cart = AddStock(customer, Priced("Apples", 5), 10, 0);
    // A second slot with a different price makes sure the total is summed over the slots and not
    // taken from the first one.
    Quenlo::Bank::Slot second;
    second.resource.Reset(Priced("Pears", 7));
    second.maxAmount = 10;
    cart->slots.push_back(second);
    auto& textObject = Dormant("CartText", &customer);
    auto* label = Label(textObject);
    // This text stands for whatever was left in the label in the editor; start-up must clear it as
    // well as disable the label.
    label->text = "authored";
    auto* cartText = textObject.AddComponent<CustomerCartText>();
    cartText->cartTextPrefix = "$";
    cartText->cartTextSuffix = " total";
    rt().BringToLife(customer);
    EXPECT_FALSE(label->Enabled());
    EXPECT_EQ(label->text, "");

    // The amounts are written straight into the slots, so the change event is raised by hand
    // afterwards. The text must then be 3 x 5 + 2 x 7 = 29, between the prefix and the suffix.
    cart->slots[0].amount = 3;
    cart->slots[1].amount = 2;
    cart->OnAmountChanged.Invoke(0, 5);
    EXPECT_EQ(label->text, "$29 total");
    EXPECT_TRUE(label->Enabled());
}

TEST_F(ObjectVisualTest, AReactionBalloonWithoutASpawnPointStandsAtTheComponentAsARootObjectForItsLifetime) {
    auto* templ = &rt().CreateObject("Happy");
    // The template is inactive, so it is not itself a visible balloon; the test looks for a
    // separate object made from it.
    templ->SetActive(false);
    auto& customer = Dormant("Customer");
    customer.GetTransform().SetPosition({3, 0, 4});
    auto* routing = customer.AddComponent<Quenlo::Tillbrook::Customers::CustomerRoutingAndInteraction>();
    auto* balloons = customer.AddComponent<CustomerBallonVisual>();
    balloons->customerRoutingAndInteraction.Reset(routing);
    balloons->satisfiedTemplate.Reset(templ);
    balloons->satisfiedBalloonLifetime = 0.5f;
    rt().BringToLife(customer);

    // Only the satisfied template is set, so this reaction has nothing to spawn and must cope with
    // the empty reference.
    routing->OnCustomerStunned.Invoke();  // no annoyed template: nothing
    routing->OnFoundProduct.Invoke();
    engine::SceneObject* balloon = nullptr;
    // The balloon is expected among the scene's roots, since no spawn point is set. It is
    // recognised by a name that begins like the template's, with the template itself left out.
    for (auto* root : rt().ActiveScene()->Roots())
        if (&root->Owner() != templ && root->Owner().Name().rfind("Happy", 0) == 0) balloon = &root->Owner();
    // The checks below dereference the balloon, so the test has to stop here if none was found.
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetTransform().Parent(), nullptr);
    EXPECT_EQ(balloon->GetTransform().Position(), engine::Vec3(3, 0, 4));
    engine::Ref<engine::SceneObject> alive(balloon);
    // The 0.6 s exceed the 0.5 s lifetime, so the balloon must be gone by now.
    rt().StepSeconds(0.6, 0.02);
    EXPECT_FALSE(alive);
}

TEST_F(ObjectVisualTest, TheCostLabelTurnsAcrossForSitesFacingSideways) {
    // The pairs give the site's turn about y and the expected z angle of the label. Turns of 45 to
    // 175 and of 265 to 315 degrees need 90, and values just outside them need 0. The -90 entry
    // equals 270 and so falls in the second range, which requires negative angles to be wrapped
    // first.
    const std::vector<std::pair<float, float>> angles = {{45, 90}, {175, 90}, {265, 90}, {315, 90}, {-90, 90},
                                                         {44, 0},  {176, 0},  {264, 0},  {316, 0},  {0, 0}};
    for (auto [y, z] : angles) {
        SCOPED_TRACE(y);
        auto& site = rt().CreateObject("Site");
        site.GetTransform().SetEulerAngles({0, y, 0});
        auto& o = rt().CreateObject("Visual", &site.GetTransform());
        auto* visual = o.AddComponent<ExpansionVisual>();
        auto& text = rt().CreateObject("Cost", &o.GetTransform());
        visual->expansionCoinText.Reset(Label(text));
        // The editor hook is called directly, so the label is checked without bringing anything to
        // life by hand or running a frame.
        visual->ValidateInEditor();
        const engine::Quat expected = engine::QuatFromEuler({90.f, 0.f, z});
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1. The rotation is the world one: the label must lie the same way whatever
        // the turn of its parent site.
        EXPECT_NEAR(std::fabs(glm::dot(text.GetTransform().Rotation(), expected)), 1.f, 1e-4f);
    }
}

TEST_F(ObjectVisualTest, TheFloorButtonStaysOpenFromThePressUntilItsRelease) {
    auto& o = Dormant("Button");
    o.AddComponent<engine::Animator>()->controller.Reset(Controller({"Open"}));
    o.AddComponent<OpenMarketButtonVisual>();
    rt().BringToLife(o);
    auto& a = *o.GetComponent<engine::Animator>();
    Quenlo::Tillbrook::ToggleMarketPhaseButton::OnButtonPressed.Invoke();
    EXPECT_TRUE(a.GetBool("Open"));
    // A full second passes without any event, which shows that Open is held by the press and does
    // not time out.
    rt().StepSeconds(1.0, 0.02);
    EXPECT_TRUE(a.GetBool("Open"));
    // The release clears the bool within the event call itself, as no step is run before the
    // check.
    Quenlo::Tillbrook::ToggleMarketPhaseButton::OnButtonDepressed.Invoke();
    EXPECT_FALSE(a.GetBool("Open"));
}

}  // namespace
