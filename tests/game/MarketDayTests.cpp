// The scene pieces of the market day: the floor button that opens the market once the shelves are
// stocked, the front door that opens for people and with the phase, and the A/B setter.
#include <gtest/gtest.h>

#include "MarketFixture.h"
#include "engine/physics/Colliders.h"
#include "engine/services/PublisherSdk.h"
#include "src/Quenlo.Inputs/JoystickMovementInputStrategy.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Market/ABSetter.h"
#include "src/game/Market/FrontDoor.h"
#include "src/game/Market/ToggleMarketPhaseButton.h"
#include "src/game/Singletons/MarketPhaseManager.h"
#include "src/game/Singletons/TimerManager.h"

using Quenlo::Tillbrook::FrontDoor;
using Quenlo::Tillbrook::ToggleMarketPhaseButton;
using Quenlo::Tillbrook::Singletons::EMarketPhase;
using Quenlo::Tillbrook::Singletons::MarketPhaseManager;

namespace {

// Runs the market-day components in a live runtime: a test builds and wires objects while they are
// inactive, wakes them, then steps frames so that starts and trigger contacts happen before it
// looks at the result. The constructor puts the timer, phase and shelf managers in the scene
// first, and the phase manager then holds the Open or Closed state that the button and the door
// react to. Trigger gives both the same body, while Visitor and StepOn supply the contact that
// sets them off. The door and setter fixtures derive from this one, so they run with the same
// managers.
class MarketDayTest : public markettest::MarketTest {
protected:
    MarketDayTest() {
        // The base constructor has already made the scene and its tuning asset. These managers
        // follow before a test body creates a shelf, button or door, so they are in place when
        // those wake.
        Add<Quenlo::Tillbrook::Singletons::TimerManager>("Timer");
        Add<MarketPhaseManager>("Phases");
        Add<Quenlo::Tillbrook::Shelves::ShelvesManager>("Shelves");
        product = Product("Apples");
    }
    // An inactive object with a 2 m trigger box and one child, so components are set up before they wake.
    engine::SceneObject& Trigger(const std::string& name, engine::SceneObject*& child) {
        auto& object = rt().CreateObject(name);
        object.SetActive(false);
        auto* trigger = object.AddComponent<engine::BoxCollider>();
        trigger->SetTrigger(true);
        trigger->SetSize(engine::Vec3(2.f));
        // Passed back through the reference so that a test can watch its active state: the button
        // stores it in `look`, the door in `blocker`.
        child = &rt().CreateObject(name + "Child", &object.GetTransform());
        return object;
    }
    ToggleMarketPhaseButton& Button(Quenlo::Tutorials::Step* showAt = nullptr) {
        auto& object = Trigger("Button", look);
        auto* button = object.AddComponent<ToggleMarketPhaseButton>();
        // The step is set while the object is still inactive. With the null default the button is
        // tied to no tutorial step and works from its start.
        button->showButtonAtStep.Reset(showAt);
        object.SetActive(true);
        return *button;
    }
    engine::SceneObject& Visitor(int layer = 0) {
        auto& object = rt().CreateObject("Visitor");
        object.SetLayer(layer);
        // Parked well away: the trigger box reaches 1 m from its centre and this sphere 0.5 m, so
        // at 20 m there is no contact until StepOn moves the visitor.
        object.GetTransform().SetPosition({20, 0, 0});
        object.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        return object;
    }
    void StepOn(engine::SceneObject& visitor, const engine::Vec3& at = {0, 0, 0}) {
        visitor.GetTransform().SetPosition(at);
        // A moved transform is not yet a contact. The frames let physics see the new position and
        // the trigger handlers run before the caller checks anything.
        rt().StepFrames(2);
    }

    Quenlo::Bank::Resource* product = nullptr;
    engine::SceneObject* look = nullptr;
};

TEST_F(MarketDayTest, FullShelvesReleaseTheButtonAndSteppingOnItOpensTheMarket) {
    AddShelf(product, 10, 10);
    auto& low = AddShelf(product, 10, 4);
    auto& button = Button();
    auto& visitor = Visitor();
    rt().StepFrames(1);
    EXPECT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Closed));
    EXPECT_TRUE(button.isButtonPressed);  // one shelf is not full

    int pressed = 0, released = 0;
    // Added after the first frame, so a press made during the start is not counted. The events are
    // class-wide, which is why they go through On: the fixture removes the handlers again when the
    // test ends.
    On(ToggleMarketPhaseButton::OnButtonPressed, [&] { ++pressed; });
    On(ToggleMarketPhaseButton::OnButtonDepressed, [&] { ++released; });
    low.FillShelfImmediatly();
    // No frame is stepped after the fill, so the release has to happen within the fill call
    // itself, not on a later update.
    EXPECT_FALSE(button.isButtonPressed);
    EXPECT_EQ(released, 1);

    // The default position is the origin, where the button lies. One visit must open the market
    // and put the button down again with a single press event.
    StepOn(visitor);
    EXPECT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Open));
    EXPECT_TRUE(button.isButtonPressed);
    EXPECT_EQ(pressed, 1);
}

TEST_F(MarketDayTest, AStoredShelfCountRestoredAfterStartPutsTheButtonBackDown) {
    // Built by hand instead of with AddShelf, because the store must be attached and already hold
    // its value before the shelf wakes.
    auto& object = rt().CreateObject("Shelf");
    object.SetActive(false);
    auto* stock = AddStock(object, product, 10, 10);
    auto* shelf = object.AddComponent<Quenlo::Tillbrook::Shelves::Shelf>();
    shelf->inventory.Reset(stock);
    auto* store = object.AddComponent<Quenlo::SaveSystem::PersistentIntegerBehaviour>();
    store->key = "AppleShelf";
    shelf->storeFillPersistence.Reset(store);
    store->Save(4);  // what the last session left on this shelf
    object.SetActive(true);
    // The button judges the authored 10 of 10 at its start; the stored 4 comes back after that.
    auto& button = Button();
    rt().StepFrames(3);
    // Stops the test if the restore did not happen; the shelf would still read 10 of 10 and the
    // button check would say nothing about restored counts.
    ASSERT_EQ(stock->Amount(), 4);
    EXPECT_TRUE(button.isButtonPressed) << "4 of 10 is not full: the market cannot open yet";
}

TEST_F(MarketDayTest, AThresholdBelowTheFillKeepsTheButtonDownWhenClosed) {
    // Set before the button exists, so its first check already uses 80. The shelf is at 100
    // percent, and the button is still expected to stay down in the Closed phase: being above the
    // threshold does not release it.
    tuning->timerAndPhasesParameters.allowOpenMarketAtShelvesFullPercent = 80.f;
    AddShelf(product, 10, 10);
    auto& button = Button();
    rt().StepFrames(1);
    EXPECT_TRUE(button.isButtonPressed);
}

TEST_F(MarketDayTest, InTheOpenPhaseEveryCheckReleasesAndSteppingOnChangesNothing) {
    auto& shelf = AddShelf(product, 10, 3);
    auto& button = Button();
    auto& visitor = Visitor();
    rt().StepFrames(1);
    // Moves from Closed to Open. The shelf holds 3 of 10, so this release comes from the phase and
    // not from the fill.
    MarketPhaseManager::ChangePhaseNow();
    EXPECT_FALSE(button.isButtonPressed);
    shelf.FillShelfImmediatly();
    button.CheckButtonStatus();
    EXPECT_FALSE(button.isButtonPressed);

    // The button toggles nothing here: a visit during Open neither closes the market nor presses
    // the button.
    StepOn(visitor);
    EXPECT_TRUE(MarketPhaseManager::IsInPhase(EMarketPhase::Open));
    EXPECT_FALSE(button.isButtonPressed);
}

TEST_F(MarketDayTest, TheButtonWaitsForItsTutorialStep) {
    auto* tutorial = rt().CreateAsset<Quenlo::Tutorials::Tutorial>("OpenTutorial");
    auto* first = rt().CreateAsset<Quenlo::Tutorials::Step>("Stock");
    auto* showAt = rt().CreateAsset<Quenlo::Tutorials::Step>("Open");
    // The order of adding is the order of playing, so `first` is current after StartTutorial and
    // one AdvanceStep reaches `showAt`.
    for (auto* step : {first, showAt}) {
        step->Initialize(tutorial);
        tutorial->AddStep(step);
    }
    auto& button = Button(showAt);
    auto* trigger = button.GetComponent<engine::Collider>();
    EXPECT_TRUE(look->ActiveSelf());  // the authored look until the tutorial says otherwise

    tutorial->StartTutorial();
    EXPECT_FALSE(look->ActiveSelf());
    // Hiding the look is not enough: with the trigger still enabled, a visitor could step on a
    // button that cannot be seen.
    EXPECT_FALSE(trigger->Enabled());
    tutorial->AdvanceStep();
    EXPECT_TRUE(look->ActiveSelf());
    EXPECT_TRUE(trigger->Enabled());
    // Advancing past the last step ends the tutorial, and the button must stay visible after its
    // step has gone by.
    tutorial->AdvanceStep();  // the end
    EXPECT_TRUE(tutorial->IsDone());
    EXPECT_TRUE(look->ActiveSelf());
}

class FrontDoorTest : public MarketDayTest {
protected:
    FrontDoor& Door(bool openWithMarket = false) {
        auto& object = Trigger("Door", blocker);
        auto* door = object.AddComponent<FrontDoor>();
        // A bit mask by layer: 1 << 3 is 8, which matches a visitor on layer 3 and not one on
        // layer 5, whose bit is 32.
        door->opensForLayers = 1u << 3;
        door->openWithMarketInstead = openWithMarket;
        door->doorClosedCollider.Reset(blocker);
        object.SetActive(true);
        return *door;
    }
    engine::SceneObject* blocker = nullptr;
};

TEST_F(FrontDoorTest, PeopleNearTheDoorAreCountedAndNeverBelowZero) {
    auto& door = Door();
    EXPECT_FALSE(blocker->ActiveSelf());
    auto& a = Visitor(3);
    auto& b = Visitor(3);
    auto& other = Visitor(5);
    StepOn(a, {0.2f, 0, 0});
    StepOn(b, {-0.2f, 0, 0});
    // This visitor overlaps the trigger like the other two, so the count of 2 shows that the layer
    // mask filters it out.
    StepOn(other, {0, 0.2f, 0});
    EXPECT_EQ(door.PeopleNearDoor(), 2);
    StepOn(a, {20, 0, 0});
    EXPECT_EQ(door.PeopleNearDoor(), 1);
    StepOn(b, {-20, 0, 0});
    // Both people have left, so this asks for -1 and the door has to keep 0.
    door.SetPeopleNearDoor(door.PeopleNearDoor() - 1);
    EXPECT_EQ(door.PeopleNearDoor(), 0);

    // The lock works apart from the count: nobody is near in either state, yet the blocker follows
    // the lock.
    door.SetLockDoor(true);
    EXPECT_TRUE(blocker->ActiveSelf());
    door.SetLockDoor(false);
    EXPECT_FALSE(blocker->ActiveSelf());
}

TEST_F(FrontDoorTest, TheOpenPhaseHoldsTheDoorOpenWhenAsked) {
    auto& door = Door(true);
    rt().StepFrames(1);
    EXPECT_EQ(door.PeopleNearDoor(), 0);  // the start enters Closed: -1 is kept at 0
    // Entering Open counts as one extra person near the door, and going back to Closed takes that
    // one away, so the count runs 0, 1, 0 with no visitor at all.
    MarketPhaseManager::ChangePhaseNow();
    EXPECT_EQ(door.PeopleNearDoor(), 1);
    MarketPhaseManager::ChangePhaseNow();
    EXPECT_EQ(door.PeopleNearDoor(), 0);
}

class ABSetterTest : public MarketDayTest {
protected:
    Quenlo::Tillbrook::ABSetter& Setter(bool disabled) {
        changer = rt().CreateAsset<Quenlo::Market::MarketLevelSceneChanger>("Changer");
        franchise = rt().CreateAsset<Quenlo::ABVariables::BoolAB>("Franchise");
        // This and the drift flag below start at values that make an override visible: the
        // changer's flag should turn from false to true, and the joystick's drift from true to
        // false.
        franchise->abCurrentValue = true;
        joystick = rt().CreateAsset<Quenlo::Inputs::JoystickMovementInputStrategy>("Joystick");
        joystick->SetDoDriftCenter(true);
        auto& object = rt().CreateObject("AB");
        object.SetActive(false);
        auto* setter = object.AddComponent<Quenlo::Tillbrook::ABSetter>();
        setter->disableABSetter = disabled;
        setter->levelSceneChanger.Reset(changer);
        setter->IsFranchiseActive.Reset(franchise);
        setter->joystickMovementInputStrategy.Reset(joystick);
        object.SetActive(true);
        return *setter;
    }
    Quenlo::Market::MarketLevelSceneChanger* changer = nullptr;
    Quenlo::ABVariables::BoolAB* franchise = nullptr;
    Quenlo::Inputs::JoystickMovementInputStrategy* joystick = nullptr;
};

TEST_F(ABSetterTest, ADisabledSetterTouchesNothing) {
    // Read before the setter exists, since the value belongs to the current SDK object and not to
    // this scene.
    const float interval = engine::PublisherSdk::Current().InterstitialInterval();
    Setter(true);
    // One frame more than an enabled setter needs, so a late override would show up too.
    rt().StepFrames(3);
    EXPECT_FALSE(changer->IsFranchiseActive);
    EXPECT_TRUE(joystick->DoDriftCenter());
    EXPECT_FLOAT_EQ(engine::PublisherSdk::Current().InterstitialInterval(), interval);
}

TEST_F(ABSetterTest, AnEnabledSetterAppliesItsOverridesOneFrameAfterTheStart) {
    Setter(false);
    rt().StepFrames(1);  // the start; the overrides wait a frame
    EXPECT_FALSE(changer->IsFranchiseActive);
    rt().StepFrames(1);
    EXPECT_TRUE(changer->IsFranchiseActive);
    EXPECT_FALSE(joystick->DoDriftCenter());
    EXPECT_FLOAT_EQ(engine::PublisherSdk::Current().InterstitialInterval(), 180.f);
}

}  // namespace
