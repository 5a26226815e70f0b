// The shelf's look: products flying from the filling box onto their places, and to the customer one
// after another; meshes set without flights when nobody is there; the low-stock icon; the looks library.
#include <gtest/gtest.h>

#include "ShelvesFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "src/game/Shelves/BuyableShelfBehavior.h"
#include "src/game/Shelves/VisualShelvesLibrary.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace shelvestest {
namespace {

// Compares the product meshes with the stock as units come and go. A stock of n shows as the first
// n meshes enabled, so units are added at the lowest hidden mesh and taken from the highest shown
// one. With a box or a customer as the other end, a mesh flies between there and its place;
// without one it is switched at once. The flight tests step few frames at a time to catch meshes
// under way. The remaining tests cover the low-stock icon, the choice of a look by variation and
// the events of a shelf on sale.
class ShelfViewTest : public ShelvesTest {
protected:
    static engine::Vec3 At(engine::MeshRenderer* mesh) { return mesh->Owner().GetTransform().Position(); }
    // The parent is the fixed anchor of the place. A flight moves the mesh and not the anchor, so
    // the anchor's position stays the resting point to measure from.
    static engine::Vec3 Rest(engine::MeshRenderer* mesh) { return mesh->Owner().GetTransform().Parent()->Position(); }
    static float Distance(engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b); }
};

TEST_F(ShelfViewTest, ProductsFlyFromTheBoxToTheirPlacesAndTheLastPlaceShowsAtOnce) {
    auto* milk = Product("Milk");
    // Left inactive until the animator has its controller, so that the look finds it when the
    // shelf is activated.
    auto looked = MakeShelf(milk, 10, 3, {}, engine::Vec3(0.f), false, false);
    auto* controller = rt().CreateAsset<engine::AnimatorController>("ShelfLook");
    // The names must match the triggers that the look sets, since the checks below read them back
    // from the animator.
    for (const char* name : {"Hit", "Full"}) {
        engine::AnimatorParameter trigger;
        trigger.name = name;
        trigger.type = engine::AnimatorParameterType::Trigger;
        controller->parameters.push_back(trigger);
    }
    auto* animator = looked.look->Owner().AddComponent<engine::Animator>();
    animator->SetController(controller);
    looked.shelf->Owner().SetActive(true);
    // An empty second milk shelf keeps room for the product, so the box is not emptied when the
    // first shelf fills.
    MakeShelf(milk, 10, 0);
    StubHands hands;
    const engine::Vec3 boxAt{5, 1, 0};
    hands.boxes = {engine::Ref<BoxBehavior>(&MakeBox(milk, 100, boxAt))};
    SettleShelves();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(looked.meshes[i]->Enabled(), i < 3);

    looked.shelf->EnterInteraction(&hands, 0.f);
    while (looked.shelf->Inventory()->Amount() == 3) rt().Step(kFrame);
    // Three units show meshes 0 to 2, so the fourth unit belongs to index 3.
    engine::MeshRenderer* first = looked.meshes[3];
    EXPECT_TRUE(looked.look->IsFlying(first));
    EXPECT_TRUE(first->Enabled());
    EXPECT_LT(Distance(At(first), boxAt), Distance(At(first), Rest(first)));  // just left the box
    // Hit marks the landing and not the departure: it is unset while the mesh is in the air and
    // set once the flight is over.
    EXPECT_FALSE(animator->IsTriggerSet("Hit"));
    rt().StepSeconds(0.25, kFrame);
    EXPECT_FALSE(looked.look->IsFlying(first));
    EXPECT_TRUE(animator->IsTriggerSet("Hit"));
    EXPECT_FALSE(animator->IsTriggerSet("Full"));
    EXPECT_EQ(first->Owner().GetTransform().LocalPosition(), engine::Vec3(0.f));

    while (looked.shelf->Inventory()->Amount() < 10) rt().Step(kFrame);
    EXPECT_FALSE(looked.look->IsFlying(looked.meshes[9]));  // the step onto the last place does not fly
    EXPECT_TRUE(looked.meshes[9]->Enabled());
    EXPECT_TRUE(animator->IsTriggerSet("Full"));
    // Lets the flights begun shortly before the shelf became full come to an end; then all ten
    // meshes must rest at their anchors.
    rt().StepSeconds(0.3, kFrame);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(looked.meshes[i]->Enabled());
        EXPECT_FALSE(looked.look->IsFlying(looked.meshes[i]));
        EXPECT_EQ(looked.meshes[i]->Owner().GetTransform().LocalPosition(), engine::Vec3(0.f));
    }
}

TEST_F(ShelfViewTest, ProductsTakenFlyToTheCustomerOneAfterAnotherAndDisappear) {
    auto looked = MakeShelf(Product("Milk"), 10, 6);
    SettleShelves();
    auto& customer = rt().CreateObject("Customer");
    customer.GetTransform().SetPosition({0, 0, 5});
    // Gives the removal a target to fly to. Without it the meshes would be hidden at once.
    looked.shelf->SetObjectInteractingWith(&customer.GetTransform());
    engine::MeshRenderer* m5 = looked.meshes[5];
    engine::MeshRenderer* m4 = looked.meshes[4];
    engine::MeshRenderer* m3 = looked.meshes[3];

    // Going from 6 to 3 frees meshes 5, 4 and 3 in that order. All three count as flying and stay
    // visible from the start, even while they wait for their delay.
    looked.shelf->Inventory()->Remove(3);
    for (auto* m : {m3, m4, m5}) EXPECT_TRUE(looked.look->IsFlying(m) && m->Enabled());
    rt().Step(kFrame);  // 1/60 s: only the last product has set off
    EXPECT_GT(Distance(At(m5), Rest(m5)), 0.f);
    EXPECT_EQ(At(m4), Rest(m4));
    EXPECT_EQ(At(m3), Rest(m3));
    rt().StepFrames(3, kFrame);  // 4/60 s: past the second start delay of 0.05 s, before the third's 0.10 s
    EXPECT_GT(Distance(At(m4), Rest(m4)), 0.f);
    EXPECT_EQ(At(m3), Rest(m3));
    // 8/60 s, about 0.13, is past the third delay of 0.10 s. Mesh 5 set off 0.05 s before mesh 4,
    // so it is the closer of the two to the customer.
    rt().StepFrames(4, kFrame);
    EXPECT_GT(Distance(At(m3), Rest(m3)), 0.f);
    EXPECT_LT(Distance(At(m5), {0, 0, 5}), Distance(At(m4), {0, 0, 5}));

    rt().StepSeconds(0.4, kFrame);
    for (auto* m : {m3, m4, m5}) {
        EXPECT_FALSE(m->Enabled());
        EXPECT_FALSE(looked.look->IsFlying(m));
        // Hidden meshes are back at their anchors, so the next unit on that place appears there
        // and not at the customer.
        EXPECT_EQ(m->Owner().GetTransform().LocalPosition(), engine::Vec3(0.f));
    }
    EXPECT_TRUE(looked.meshes[2]->Enabled());
}

TEST_F(ShelfViewTest, WithoutACustomerUnitsTakenHideTheirMeshesAtOnce) {
    auto looked = MakeShelf(Product("Milk"), 10, 6);
    SettleShelves();
    looked.shelf->Inventory()->Remove(2);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(looked.meshes[i]->Enabled(), i < 4);
        EXPECT_FALSE(looked.look->IsFlying(looked.meshes[i]));
    }
}

TEST_F(ShelfViewTest, TheLowStockIconShowsStrictlyBelowTheThreshold) {
    // Three of four units are 75 %, below 100, so the icon shows. A full shelf stands at exactly
    // 100 %, which is not below, so it hides.
    tuning->shelfParameters.showWarningIconThreshold = 100;
    auto looked = MakeShelf(Product("Milk"), 4, 4, {}, engine::Vec3(0.f), false, false);
    auto* icon = looked.look->Owner().AddComponent<Quenlo::Tillbrook::UI::SpawnIndicatorInCanvas>();
    looked.look->fillWarningIcon.Reset(icon);
    looked.shelf->Owner().SetActive(true);
    looked.shelf->Inventory()->Remove(1);
    EXPECT_TRUE(icon->ShouldBeVisible());
    looked.shelf->FillShelfImmediatly();
    EXPECT_FALSE(icon->ShouldBeVisible());
}

TEST_F(ShelfViewTest, TheLooksLibraryClampsTheVariation) {
    auto* milk = Product("Milk");
    auto* library = rt().CreateAsset<Quenlo::Tillbrook::Shelves::VisualShelvesLibrary>("Looks");
    Quenlo::Tillbrook::Shelves::VisualsForResource entry;
    entry.resource.Reset(milk);
    std::vector<engine::SceneObject*> looks;
    for (int i = 0; i < 3; ++i) {
        looks.push_back(&rt().CreateObject("Look" + std::to_string(i)));
        entry.variations.emplace_back(looks.back());
    }
    library->visuals.push_back(entry);
    engine::SceneObject* found = nullptr;
    // Only variations 0 to 2 exist, so 7 is clamped to 2 and the last look is returned.
    EXPECT_TRUE(library->TryGetVisualObject(milk, 7, found));
    EXPECT_EQ(found, looks[2]);
    EXPECT_FALSE(library->TryGetVisualObject(Product("Tea"), 0, found));
    // A product without an entry also resets the output, so the look found before does not linger
    // in it.
    EXPECT_EQ(found, nullptr);
}

TEST_F(ShelfViewTest, ABuyableShelfAnnouncesItsPurchase) {
    auto& object = rt().CreateObject("ShelfForSale");
    auto* buyable = object.AddComponent<Quenlo::Tillbrook::Shelves::BuyableShelfBehavior>();
    EXPECT_EQ(buyable->ExpansionType(), Quenlo::Tillbrook::Interactables::EExpansionTypes::Shelf);
    std::vector<std::string> journal;
    On(Quenlo::Tillbrook::Shelves::BuyableShelfBehavior::OnAboutToBuyShelf,
       [&](auto* b) { journal.push_back(b == buyable ? "about" : "?"); });
    On(Quenlo::Tillbrook::Shelves::BuyableShelfBehavior::OnShelfBought,
       [&](auto* b) { journal.push_back(b == buyable ? "bought" : "?"); });
    // The buyable's own two events are raised by hand, without a purchase. The shelf passes each
    // on to its static event with itself as the argument, which the pointer comparison in the
    // listeners checks.
    buyable->OnAboutToExpand.Invoke();
    buyable->OnExpansion.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"about", "bought"}));
    rt().DestroyImmediate(&object);
}

}  // namespace
}  // namespace shelvestest
