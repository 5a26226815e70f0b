// The demo market's warnings and indicators: once the market tutorial is done, a stock area that needs boxes
// and a counter whose queue waits put their warnings on the arrow beside the player, the counter's first;
// shelves low on stock show their indicator on the indicator canvas; the staff desk glows while a hire is
// affordable.
#include <gtest/gtest.h>

#include "../DemoMarket.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Interactables/BoxSpawnArea.h"
#include "src/game/UI/IndicatorCanvas.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"
#include "src/game/WarningSystem/WarningQueueVisual.h"

namespace {

using Quenlo::Tillbrook::WarningSystem::WarningQueueVisual;

// Every test here gets a market loaded by the constructor, and looks up the project's events,
// tutorial and money record by their asset ids.
class DemoWarningTest : public engine::testing::RuntimeTest {
protected:
    // The tutorials stay as stored because the first test has to begin with the market tutorial
    // undone and finish it midway.
    DemoWarningTest() { markettest::LoadDemoMarket(rt(), markettest::Tutorials::AsStored); }
    // Tests assert on the returned pointers before using them, so an id that is not found ends the
    // test there.
    template <class T>
    T* Asset(const char* id) {
        return rt().Service<engine::AssetDatabase>().Find<T>(id);
    }
};

TEST_F(DemoWarningTest, StockAndCounterWarningsTurnTheArrowOnceTheMarketTutorialIsDone) {
    auto* visual = rt().FindFirstObjectOfType<WarningQueueVisual>();
    ASSERT_NE(visual, nullptr);
    auto* needsBox = Asset<Quenlo::Utils::GameEvent>("boxes.playerNeedsBox");
    auto* noLongerNeedsBox = Asset<Quenlo::Utils::GameEvent>("boxes.playerNoLongerNeedsBox");
    auto* waiting = Asset<Quenlo::Utils::GameEvent>("cashier.waiting");
    auto* attended = Asset<Quenlo::Utils::GameEvent>("cashier.attended");
    auto* tutorial = Asset<Quenlo::Tutorials::Tutorial>("tutorials.market");
    ASSERT_TRUE(needsBox && noLongerNeedsBox && waiting && attended && tutorial);
    auto* apples = rt().FindObjectByName("ApplesStock")->GetComponent<Quenlo::Tillbrook::Interactables::BoxSpawnArea>();
    auto* counter = rt().FindFirstObjectOfType<Quenlo::Tillbrook::Cashier::CashierBehavior>();
    ASSERT_TRUE(apples && counter);

    ASSERT_FALSE(tutorial->IsDone()) << "a first run";
    needsBox->Raise(apples);
    waiting->Raise(counter);
    EXPECT_EQ(visual->Pointer(), nullptr) << "no warnings during the market tutorial";
    // Both warnings are withdrawn before the tutorial is finished, so the pointer checked
    // afterwards can only come from the new raise that follows.
    noLongerNeedsBox->Raise(apples);
    attended->Raise(counter);
    markettest::FinishMarketTutorials(rt());
    needsBox->Raise(apples);
    // No frame runs between the raise and this check, so the pointer has to change within the
    // event itself. The arrow's own state is read only after the six frames stepped next (0.1 s at
    // 1/60 s each).
    ASSERT_EQ(visual->Pointer(), &apples->Owner());
    rt().StepSeconds(0.1, 1.0 / 60.0);
    auto* arrow = visual->arrowObject.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->ActiveInHierarchy());
    engine::Vec3 toStock = apples->Owner().GetTransform().Position() - visual->Owner().GetTransform().Position();
    // Height is dropped so that only the heading over the ground counts. A dot product above 0.999
    // allows the arrow to be about 2.5 degrees off.
    toStock.y = 0.f;
    EXPECT_GT(glm::dot(glm::normalize(toStock), visual->Owner().GetTransform().Forward()), 0.999f);

    // The stock warning is still raised here. The counter's comes later and must still take the
    // pointer, so order of arrival does not decide.
    waiting->Raise(counter);
    EXPECT_EQ(visual->Pointer(), &counter->Owner()) << "the waiting queue comes first";
    EXPECT_NE(visual->warningSprite->sprite.Get(), nullptr);
    attended->Raise(counter);
    // The stock warning was kept while the counter's stood ahead of it, and it returns without
    // being raised again.
    EXPECT_EQ(visual->Pointer(), &apples->Owner());
    noLongerNeedsBox->Raise(apples);
    rt().StepSeconds(0.1, 1.0 / 60.0);
    EXPECT_EQ(visual->Pointer(), nullptr);
    EXPECT_FALSE(arrow->ActiveSelf());
}

TEST_F(DemoWarningTest, ShelvesLowOnStockShowTheirIndicatorAndTheStaffDeskGlowsWhenAHireIsAffordable) {
    auto* canvas = Quenlo::Tillbrook::UI::IndicatorCanvas::Instance();
    ASSERT_NE(canvas, nullptr);
    auto* shelfIcon = rt().FindObjectByName("Shelf1's Indicator");
    ASSERT_NE(shelfIcon, nullptr) << "each shelf spawns its low-stock indicator";
    EXPECT_EQ(shelfIcon->GetTransform().Parent(), &canvas->Owner().GetTransform());
    EXPECT_TRUE(shelfIcon->ActiveSelf()) << "Shelf1 starts at 2 of 6";

    auto* glow = rt().FindObjectByName("Glow");
    ASSERT_NE(glow, nullptr);
    auto* money = Asset<Quenlo::Bank::Resource>("money");
    ASSERT_NE(money, nullptr);
    // The glow has to follow each change of the amount directly, as no frame is stepped before
    // either check.
    money->SetCurrentValue(0);
    EXPECT_FALSE(glow->ActiveSelf());
    money->SetCurrentValue(1000);
    EXPECT_TRUE(glow->ActiveSelf());
}

}  // namespace
