// A shelf filled from a carried box: the topmost box of its product, 12 units a second over frames, the
// box giving up exactly what the shelf gained, the stop at full; the fraction of a unit; refusals; the
// low-stock test; the stored count; a stocker's fill without a box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShelvesFixture.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.Utils/GameEvent.h"

namespace shelvestest {
namespace {

// Fills shelves in several ways and reads back the stock, the contents of the boxes and the
// events. A fill by hand begins with EnterInteraction, which a shelf refuses until SettleShelves
// has stepped past the start-up; after that the stepped frames move units from box to shelf. The
// other tests leave the hands out: they set the fill progress, write the inventory, reload a
// stored count or start a stocker's fill. Shelves that need extra parts or an altered stock are
// built inactive and switched on last.
class ShelfFillTest : public ShelvesTest {};

TEST_F(ShelfFillTest, FillsFromTheTopmostBoxOfItsProductUntilFullAndLeavesTheRestInTheBox) {
    auto* milk = Product("Milk");
    auto* bread = Product("Bread");
    auto shelf = MakeShelf(milk, 10, 3).shelf;
    MakeShelf(milk, 10, 0);  // room elsewhere, so the box is not emptied when this shelf fills
    auto& milkBox = MakeBox(milk, 20);
    auto& otherMilk = MakeBox(milk, 20);
    auto& breadBox = MakeBox(bread, 20);
    StubHands hands;
    hands.boxes = {engine::Ref<BoxBehavior>(&otherMilk), engine::Ref<BoxBehavior>(&milkBox),
                   engine::Ref<BoxBehavior>(&breadBox)};
    std::vector<std::string> journal;
    On(shelf->OnInteractionInterrupted, [&] { journal.push_back("interrupted"); });
    // This event is shared by all shelves, and a second milk shelf exists, so the listener keeps
    // only the calls for this one.
    On(Shelf::OnShelfFilled, [&](Shelf* s) {
        if (s == shelf) journal.push_back("filled");
    });
    SettleShelves();
    ASSERT_TRUE(shelf->IsInteractionActive());

    shelf->EnterInteraction(&hands, 0.f);
    EXPECT_TRUE(shelf->IsBeingFilled());
    EXPECT_EQ(shelf->ObjectFillingShelf(), &milkBox);  // below the bread box, above the other milk box
    rt().StepSeconds(0.5, kFrame);
    const int32_t gained = shelf->Inventory()->Amount() - 3;
    // Half a second at 12 units a second makes 6, but the sum of the frame times may fall just
    // short of the last whole unit, so 5 passes too.
    EXPECT_GE(gained, 5);
    EXPECT_LE(gained, 6);
    EXPECT_EQ(milkBox.ObjectValue(), 20 - gained);
    EXPECT_TRUE(journal.empty());

    rt().StepSeconds(1.0, kFrame);
    EXPECT_EQ(shelf->Inventory()->Amount(), 10);
    // The shelf had room for 10 - 3 = 7 units, and 20 - 7 = 13 stay in the box. Time goes on well
    // after the shelf is full, so this also shows that nothing more is taken.
    EXPECT_EQ(milkBox.ObjectValue(), 13);
    EXPECT_EQ(otherMilk.ObjectValue(), 20);
    EXPECT_EQ(breadBox.ObjectValue(), 20);
    // The interaction is interrupted before the shelf is reported as filled, and each happens
    // once.
    EXPECT_EQ(journal, (std::vector<std::string>{"interrupted", "filled"}));
}

TEST_F(ShelfFillTest, ABoxIsEmptiedOnceNoShelfOfItsProductHasRoomLeft) {
    auto* milk = Product("Milk");
    auto shelf = MakeShelf(milk, 10, 8).shelf;
    auto& box = MakeBox(milk, 1000);
    // The shelf lacks two units, which take about 0.17 s, so the box can be gone before the first
    // half second is over. The Ref then tests false, while the plain reference would dangle and
    // must not be used after the stepping.
    engine::Ref<BoxBehavior> alive(&box);
    int emptied = 0;
    Keep(box.OnEmptied.Add([&](Quenlo::Tillbrook::Interactables::IGrabbable*) { ++emptied; }));  // dies with the box
    StubHands hands;
    hands.boxes = {alive};
    SettleShelves();
    shelf->EnterInteraction(&hands, 0.f);
    rt().StepSeconds(0.5, kFrame);
    EXPECT_EQ(shelf->Inventory()->Amount(), 10);
    EXPECT_EQ(emptied, 1);
    EXPECT_FALSE(shelf->IsBeingFilled() && shelf->FillProgress() > 0.f);
    rt().StepSeconds(0.2, kFrame);
    EXPECT_FALSE(alive);  // destroyed 0.1 s after running out
}

TEST_F(ShelfFillTest, FillProgressAddsWholeUnitsAndAStopDropsTheFraction) {
    auto shelf = MakeShelf(Product("Milk"), 10, 9).shelf;
    shelf->SetFillProgress(2.7f);
    // 2.7 holds two whole units, but 9 of 10 leaves room for one: the stock stops at 10, the
    // surplus unit is not kept, and only 0.7 remains as progress.
    EXPECT_EQ(shelf->Inventory()->Amount(), 10);
    EXPECT_NEAR(shelf->FillProgress(), 0.7f, 1e-5f);
    shelf->StopFill(nullptr);
    EXPECT_EQ(shelf->FillProgress(), 0.f);
    // Negative progress is held at 0 and takes nothing off the shelf.
    shelf->SetFillProgress(-3.f);
    EXPECT_EQ(shelf->FillProgress(), 0.f);
    EXPECT_EQ(shelf->Inventory()->Amount(), 10);
}

TEST_F(ShelfFillTest, RefusedInteractionsStartNoFill) {
    auto* milk = Product("Milk");
    auto* bread = Product("Bread");
    auto plain = MakeShelf(milk, 10, 0).shelf;
    // Holds the same product as the plain shelf, so the milk box fits and only the exotic flag can
    // be the reason for the refusal.
    auto exotic = MakeShelf(milk, 10, 0, {}, engine::Vec3(0.f), true).shelf;
    StubHands empty, wrong, right;
    wrong.boxes = {engine::Ref<BoxBehavior>(&MakeBox(bread, 20))};
    right.boxes = {engine::Ref<BoxBehavior>(&MakeBox(milk, 20))};
    plain->printLogs = true;

    plain->EnterInteraction(&right, 0.f);  // before the start-up delay
    EXPECT_FALSE(plain->IsBeingFilled());
    EXPECT_TRUE(log.Contains("is inactive, but"));
    SettleShelves();

    struct Case {
        const char* name;
        Shelf* shelf;
        StubHands* hands;
        // Null where no log line is checked.
        const char* line;
    };
    const Case cases[] = {{"exotic", exotic, &right, nullptr},
                          {"empty hands", plain, &empty, "No object in hand."},
                          {"other product", plain, &wrong, "Object had a different type than the shelf "}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        int started = 0;
        auto token = c.shelf->OnInteractionStarted.Add([&] { ++started; });
        c.shelf->EnterInteraction(c.hands, 0.f);
        rt().StepSeconds(0.5, kFrame);
        EXPECT_EQ(started, 0);
        EXPECT_EQ(c.shelf->Inventory()->Amount(), 0);
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line));
        }
        // The listener writes to a counter that lives for one pass of the loop, and the plain
        // shelf serves two cases. Left in place, it would write to a dead variable on a later
        // start.
        c.shelf->OnInteractionStarted.Remove(token);
    }

    tuning->shelfParameters.canOnlyFillDuringClosedPhase = true;  // no phase manager: the market is not Closed
    // The shelf has settled and the box matches, so the phase rule alone refuses this fill.
    plain->EnterInteraction(&right, 0.f);
    EXPECT_FALSE(plain->IsBeingFilled());
    rt().StepSeconds(0.2, kFrame);
    EXPECT_EQ(plain->Inventory()->Amount(), 0);
}

TEST_F(ShelfFillTest, LowStockTestUsesTheTutorialThresholdUntilTheTutorialIsDone) {
    // The stock of 9 in 10 lies between the two thresholds: 90 % is low against 99 but normal
    // against 30, so the verdict shows which one was used.
    tuning->shelfParameters.showWarningIconThreshold = 30;
    tuning->shelfParameters.tutorialWarningIconThreshold = 99;
    auto* low = rt().CreateAsset<Quenlo::Utils::GameEvent>("Low");
    auto* normal = rt().CreateAsset<Quenlo::Utils::GameEvent>("Normal");
    auto shelf = MakeShelf(Product("Milk"), 10, 9).shelf;
    shelf->shelfFillIsLowEvent.Reset(low);
    shelf->shelfFillNormalEvent.Reset(normal);
    std::vector<std::string> journal;
    On(Shelf::OnShelfFillIsLow, [&](Shelf*) { journal.push_back("low"); });
    On(Shelf::OnShelfFillIsNormal, [&](Shelf*) { journal.push_back("normal"); });
    On(low->OnRaisedWithSender,
       [&](engine::Object* sender) { journal.push_back(sender == shelf ? "low channel" : "?"); });
    On(normal->OnRaisedWithSender,
       [&](engine::Object* sender) { journal.push_back(sender == shelf ? "normal channel" : "?"); });

    // No tutorial is set on the shelf yet, which counts as one that is not done.
    shelf->CallShelfFillEvents();  // 90 % against the tutorial's 99
    EXPECT_EQ(journal, (std::vector<std::string>{"low", "low channel"}));

    shelf->tutorial.Reset(&DoneTutorial());
    journal.clear();
    shelf->Inventory()->SetAmount(3);  // every change runs the test; 30 % is at the threshold
    shelf->Inventory()->SetAmount(4);
    // SetAmount reports a clear to 0 and then the add: the last test of each write is the one that counts.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[journal.size() - 4], "low");
    // Each test raises the static event first and the channel second, so the last entry belongs to
    // the verdict on 4 of 10: 40 %, above the 30 in force now.
    EXPECT_EQ(journal.back(), "normal channel");
}

TEST_F(ShelfFillTest, TheCountIsStoredOnlyOnceTheTutorialIsDoneAndComesBackOneFrameAfterEnable) {
    auto* milk = Product("Milk");
    // Builds a full shelf of 10 that stores its count under the given key. The store and the
    // tutorial are attached before activation, because the stored count is read back soon after
    // the shelf is enabled.
    auto persistentShelf = [&](const std::string& key, Quenlo::Tutorials::Tutorial* tutorial) {
        auto looked = MakeShelf(milk, 10, 10, {}, engine::Vec3(0.f), false, false);
        auto* store = looked.shelf->Owner().AddComponent<Quenlo::SaveSystem::PersistentIntegerBehaviour>();
        store->key = key;
        looked.shelf->storeFillPersistence.Reset(store);
        looked.shelf->tutorial.Reset(tutorial);
        looked.shelf->Owner().SetActive(true);
        return looked.shelf;
    };
    auto* early = persistentShelf("EarlyShelf", nullptr);
    SettleShelves();
    early->Inventory()->Remove(6);
    EXPECT_FALSE(early->storeFillPersistence->HasKey());

    auto* done = &DoneTutorial();
    auto* first = persistentShelf("MilkShelf", done);
    SettleShelves();
    first->Inventory()->Remove(6);
    ASSERT_TRUE(first->storeFillPersistence->HasKey());
    EXPECT_EQ(first->storeFillPersistence->Load(0), 4);

    auto* again = persistentShelf("MilkShelf", done);  // the same shelf in a later session
    // Just after activation the shelf still holds its authored 10; the stored 4 replaces it one
    // frame later, well before the shelf accepts interactions.
    EXPECT_EQ(again->Inventory()->Amount(), 10);
    rt().Step(kFrame);
    EXPECT_EQ(again->Inventory()->Amount(), 4);
    EXPECT_FALSE(again->IsInteractionActive());
    rt().StepSeconds(0.95, kFrame);
    EXPECT_TRUE(again->IsInteractionActive());
}

TEST_F(ShelfFillTest, TheLookSizesTheStockAndASectorChangeStartsTheShelfFull) {
    struct Case {
        int32_t oldMax, oldAmount;
        bool exotic;
        int32_t amount;
    };
    // The old fill is scaled to the six places and cut to whole units: 7 / 20 * 6 = 2.1 gives 2,
    // and 20 / 20 gives 6. An old maximum of 0 gives 0 rather than a division by zero, and an
    // exotic shelf starts empty whatever it held.
    const Case cases[] = {{20, 7, false, 2}, {20, 20, false, 6}, {0, 3, false, 0}, {20, 7, true, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.oldAmount << "/" << c.oldMax << (c.exotic ? " exotic" : ""));
        auto looked = MakeShelf(Product("Milk"), 6, 0, {}, engine::Vec3(0.f), c.exotic, false);
        // A copy of the slot is changed and written back while the shelf is inactive, so that
        // activation finds the old size and resizes it.
        auto slot = (*looked.shelf->Inventory())[0];
        slot.maxAmount = c.oldMax;
        slot.amount = c.oldAmount;
        looked.shelf->Inventory()->SetSlot(0, slot);
        looked.shelf->Owner().SetActive(true);
        EXPECT_EQ(looked.shelf->Inventory()->MaxAmount(), 6);
        EXPECT_EQ(looked.shelf->Inventory()->Amount(), c.amount);

        auto* tea = Product("Tea");
        looked.shelf->OnChangedSector(tea);
        EXPECT_EQ(looked.shelf->Product(), tea);
        EXPECT_EQ(looked.shelf->Inventory()->Amount(), c.exotic ? 0 : 6);
    }
}

TEST_F(ShelfFillTest, AStockerFillsTheShelfWithoutABoxAtTheShelfsSpeed) {
    auto shelf = MakeShelf(Product("Milk"), 10, 2).shelf;
    shelf->AutoFillShelfWithoutBox();
    rt().StepSeconds(0.25, kFrame);
    // 2 + 0.25 * 12 = 5, with one unit of tolerance for the frame times. The remaining five need
    // about 0.42 s, well inside the next second.
    EXPECT_NEAR(shelf->Inventory()->Amount(), 5, 1);
    rt().StepSeconds(1.0, kFrame);
    EXPECT_EQ(shelf->Inventory()->Amount(), 10);
}

}  // namespace
}  // namespace shelvestest
