// The boost of an exotic shelf through its world-space button: free the first time, then through a
// rewarded video; the refill, the time-out that empties the shelf, and the end when customers empty it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoostFixture.h"
#include "src/game/SaveSystem.h"

namespace shelvestest {
namespace {

// Takes a boostable shelf through its offer, its boost and the end of the boost, by announcing the
// player near it, tapping its button and stepping frames. The saved value UseFreeFirstBoost links
// the taps: at 0 a tap boosts for free and sets it to 1, and from then on a tap goes through a
// rewarded video. Event listeners note what happened and in which order. The offer test at the end
// builds its own shelf and lets the manager's timer make the offer without any player.
TEST_F(BoostTest, FreeFirstBoostThenARewardedVideoEachRefillingTheShelf) {
    std::vector<std::string> journal;
    On(ShelfBoost::OnShelfBoosted, [&](ShelfBoost*) { journal.push_back("boosted"); });
    On(ShelfBoost::OnBoostRanOut, [&](ShelfBoost*) { journal.push_back("ran out"); });
    On(BoostShelfRvButton::OnBoostShelfButtonPressed, [&] { journal.push_back("pressed"); });
    EXPECT_EQ(looked.shelf->Inventory()->Amount(), 0);
    EXPECT_FALSE(Sells(exotic));
    EXPECT_FALSE(Indicator()->ActiveSelf());

    boost->PlayerNearShelf(nullptr);
    rt().Step(kFrame);
    EXPECT_TRUE(Indicator()->ActiveSelf());
    EXPECT_FALSE(Badge()->ActiveSelf());  // the first boost is free: no video badge
    Tap();
    // The boost starts while the tap is still being handled, so its event comes before the one for
    // the press.
    EXPECT_EQ(journal, (std::vector<std::string>{"boosted", "pressed"}));
    EXPECT_EQ(Quenlo::Tillbrook::SaveSystem::GetInt("UseFreeFirstBoost", 0), 1);
    EXPECT_TRUE(boost->IsBoosted());
    EXPECT_TRUE(Sells(exotic));
    EXPECT_EQ(sdk().CountOf(engine::PublisherRequest::Call::ShowRewardedVideo), 0u);
    rt().Step(kFrame);
    EXPECT_FALSE(Indicator()->ActiveSelf());
    rt().StepSeconds(0.5, kFrame);  // 2 a second, ten times faster until full first
    EXPECT_EQ(looked.shelf->Inventory()->Amount(), 6);

    // With the half second above, 5.5 s have passed since the tap, which is longer than the boost
    // lasts. Its end takes the stock from 6 to 0.
    rt().StepSeconds(5.0, kFrame);
    EXPECT_FALSE(boost->IsBoosted());
    EXPECT_EQ(looked.shelf->Inventory()->Amount(), 0);
    EXPECT_FALSE(Sells(exotic));
    EXPECT_EQ(journal.back(), "ran out");

    // Cleared so that the comparison below covers the second boost alone; the video count is not
    // reset and goes from 0 to 1.
    journal.clear();
    boost->PlayerLeftShelf(nullptr);
    boost->PlayerNearShelf(nullptr);
    rt().Step(kFrame);
    EXPECT_TRUE(Badge()->ActiveSelf());
    Tap();
    EXPECT_EQ(sdk().CountOf(engine::PublisherRequest::Call::ShowRewardedVideo), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"boosted", "pressed"}));
    EXPECT_TRUE(boost->IsBoosted());
    rt().StepSeconds(0.5, kFrame);
    EXPECT_EQ(looked.shelf->Inventory()->Amount(), 6);
    EXPECT_FALSE(Indicator()->ActiveSelf());  // the video's end hid the button
}

TEST_F(BoostTest, AFailedVideoStartsNoBoostAndNoOfferWithoutAnAd) {
    // Marks the free boost as used, so that the tap takes the path through the video.
    Quenlo::Tillbrook::SaveSystem::SetInt("UseFreeFirstBoost", 1);
    sdk().Settings().rewardedVideo.outcome = engine::AdOutcome::Closed;
    boost->PlayerNearShelf(nullptr);
    Tap();
    EXPECT_FALSE(boost->IsBoosted());
    boost->PlayerLeftShelf(nullptr);

    sdk().Settings().rewardedVideo.fills = false;  // the video shown consumed the only one loaded
    int offered = 0;
    // Listens only from here on, so the offer made at the first approach is not counted.
    On(ShelfBoost::OnShelfCanBeBoosted, [&](ShelfBoost*) { ++offered; });
    boost->PlayerNearShelf(nullptr);
    EXPECT_EQ(offered, 0);
}

TEST_F(BoostTest, CustomersEmptyingABoostedShelfEndItsBoostOnce) {
    tuning->shelfParameters.boostEndsIfShelfIsEmpty = true;
    int ranOut = 0;
    On(ShelfBoost::OnBoostRanOut, [&](ShelfBoost*) { ++ranOut; });
    boost->ActivateBoostEffect();
    rt().StepSeconds(0.5, kFrame);
    ASSERT_EQ(looked.shelf->Inventory()->Amount(), 6);
    // No frame is stepped between this removal and the checks: the change of stock itself ends the
    // boost. The half second afterwards shows that no refill goes on and that the event is not
    // raised again.
    looked.shelf->Inventory()->Remove(6);
    EXPECT_FALSE(boost->IsBoosted());
    EXPECT_EQ(ranOut, 1);
    EXPECT_EQ(ShelvesManager::NumberOfBoostedShelves(), 0);
    rt().StepSeconds(0.5, kFrame);
    EXPECT_EQ(looked.shelf->Inventory()->Amount(), 0);
    EXPECT_EQ(ranOut, 1);
}

TEST_F(BoostTest, TheBoostedLookAndAButtonGoneDeaf) {
    boost->ActivateBoostEffect();
    for (auto* mesh : looked.meshes) EXPECT_EQ(mesh->SharedMaterial(), shiny);
    rt().StepSeconds(5.5, kFrame);
    for (auto* mesh : looked.meshes) EXPECT_EQ(mesh->SharedMaterial(), plain);

    // Fetched before the button component is destroyed, as it cannot be reached through it
    // afterwards. The click then starts no boost and leaves the free one unspent.
    auto* tappable = button->IndicatorButton()->Button();
    rt().DestroyImmediate(button);
    tappable->onClick.Invoke();
    EXPECT_FALSE(boost->IsBoosted());
    EXPECT_EQ(Quenlo::Tillbrook::SaveSystem::GetInt("UseFreeFirstBoost", 0), 0);
}

class BoostOfferTest : public ShelvesTest {};

TEST_F(BoostOfferTest, TheOfferTimerOffersAnIdleBoostableShelfWhileFewerThanTheMostAreBoosted) {
    tuning->shelfParameters.randomTimeToEnableMinMax = {1.f, 2.f};
    manager->boostShelvesOnTimer = true;
    // Built inactive, so that the timer and the boost are in place before the shelf is activated.
    auto looked = MakeShelf(Product("Saffron"), 4, 0, {}, engine::Vec3(0.f), true, false);
    looked.shelf->Owner().AddComponent<Quenlo::Utils::CooldownTimerBehaviour>()->playOnStart = false;
    auto* boost = looked.shelf->Owner().AddComponent<ShelfBoost>();
    looked.shelf->Owner().SetActive(true);
    int offers = 0;
    On(ShelfBoost::OnShelfCanBeBoosted, [&](ShelfBoost* b) { offers += b == boost ? 1 : 100; });
    rt().StepSeconds(0.9, kFrame);
    EXPECT_EQ(offers, 0);
    // 0.9 s lies below the shortest wait of 1 s, and 0.9 + 1.3 = 2.2 s lies past the longest of 2
    // s, so the outcome does not depend on the random draw.
    rt().StepSeconds(1.3, kFrame);
    EXPECT_GE(offers, 1);

    boost->ActivateBoostEffect();  // the one boost allowed at once now runs
    const int before = offers;
    rt().StepSeconds(5.0, kFrame);
    EXPECT_EQ(offers, before);
}

}  // namespace
}  // namespace shelvestest
