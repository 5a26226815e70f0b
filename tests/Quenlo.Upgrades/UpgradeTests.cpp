/*
 * Drives upgrades through level changes and lookups, then checks the level read back, the value in
 * the stored settings and the events raised. The level tests share a recorder that turns each
 * event into a line of text in one list, so a single comparison covers which events came, with
 * which arguments and in what order. An upgrade's own events are recorded once a test passes it to
 * the recorder, while the class-wide ones are heard from construction on. The other tests use the
 * plain fixture for cost, maximum, attribute lookup, start reactions and authored fields.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "UpgradeTestFixture.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/UpgradeEvents.h"

namespace upgrades_test {
namespace {

using Quenlo::Upgrades::Attribute;
using Quenlo::Upgrades::FloatAttribute;
using Quenlo::Upgrades::UpgradeEvents;
using Quenlo::Upgrades::UpgradeProfile;

std::string Text(const std::string& what, int32_t a, int32_t b) {
    return what + " " + std::to_string(a) + " " + std::to_string(b);
}

// The level events of the recorded upgrades and every class-wide one, as text in the order raised.
class LevelEventsTest : public UpgradeTest {
protected:
    // Call this after bringing the upgrade to its starting level, because the final clear drops
    // whatever was heard before. Lines from an upgrade's own events carry no name, so when a test
    // records two upgrades only the "any update" line tells which one moved.
    void Record(Upgrade& u) {
        Keep(u.OnUpdateLevel.Add([this](int32_t a, int32_t b) { calls.push_back(Text("update", a, b)); }));
        Keep(u.OnIncreaseLevel.Add([this](int32_t a, int32_t b) { calls.push_back(Text("increase", a, b)); }));
        Keep(u.OnResetLevel.Add([this] { calls.push_back("reset"); }));
        Keep(u.OnReachMaxLevel.Add([this](int32_t o) { calls.push_back("max " + std::to_string(o)); }));
        Keep(u.onUnlockEvent.AddListener([this] { calls.push_back("editor unlock"); }));
        Keep(u.OnUpdateLevelEditorEvent.AddListener([this](Upgrade*) { calls.push_back("editor update"); }));
        Keep(u.OnReachMaxLevelEditorEvent.AddListener([this](Upgrade*) { calls.push_back("editor max"); }));
        calls.clear();  // the class-wide layers heard what came before
    }
    // The class-wide events are static and outlive the fixture, yet their handlers capture this.
    // Release hands over the bare token, which the destructor later uses to take the handler off
    // again.
    LevelEventsTest() {
        tokens.push_back(Upgrade::OnAnyUpdateLevel
                             .Add([this](Upgrade* x, int32_t a, int32_t b) {
                                 calls.push_back(Text("any update " + x->Name(), a, b));
                             })
                             .Release());
        tokens.push_back(
            Upgrade::OnAnyIncreaseLevel
                .Add([this](Upgrade*, int32_t a, int32_t b) { calls.push_back(Text("any increase", a, b)); })
                .Release());
        tokens.push_back(Upgrade::OnUnlock.Add([this] { calls.push_back("unlock"); }).Release());
        tokens.push_back(Upgrade::OnAnyUnlock.Add([this](Upgrade*) { calls.push_back("any unlock"); }).Release());
        tokens.push_back(Upgrade::OnAnyResetLevel.Add([this] { calls.push_back("any reset"); }).Release());
        tokens.push_back(
            Upgrade::OnAnyReachMaxLevel.Add([this](int32_t o) { calls.push_back("any max " + std::to_string(o)); })
                .Release());
    }
    ~LevelEventsTest() override {
        // The list does not say which event issued a token, so each token is offered to all six. A
        // further class-wide subscription in the constructor needs its own Remove here, or its
        // handler would stay behind with a dangling this.
        for (auto t : tokens) {
            Upgrade::OnAnyUpdateLevel.Remove(t);
            Upgrade::OnAnyIncreaseLevel.Remove(t);
            Upgrade::OnUnlock.Remove(t);
            Upgrade::OnAnyUnlock.Remove(t);
            Upgrade::OnAnyResetLevel.Remove(t);
            Upgrade::OnAnyReachMaxLevel.Remove(t);
        }
    }
    // Returns the lines and leaves the list empty, so each expectation sees just the events since
    // the previous call. Calling it and ignoring the result serves to discard the lines of a setup
    // step.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    std::vector<engine::EventToken> tokens;
};

using Calls = std::vector<std::string>;

// Going from -1 to 0 is both an increase and an unlock. The upgrade's own update comes first and
// the class-wide update last, with the increase, unlock and editor layers between them, so a
// class-wide update handler runs after the rest.
TEST_F(LevelEventsTest, ALockedUpgradeUnlocksWithEveryLayerInOrder) {
    Upgrade* shelf = MakeUpgrade("Shelf", -1);
    EXPECT_EQ(shelf->Level(), -1);
    EXPECT_FALSE(shelf->IsUnlocked());
    Record(*shelf);

    shelf->Unlock();
    EXPECT_EQ(Take(), (Calls{"update -1 0", "increase -1 0", "any increase -1 0", "unlock", "any unlock",
                             "editor unlock", "editor update", "any update Shelf -1 0"}));
    // The key is a fixed prefix followed by the asset's name. The fallback of -9 differs from the
    // expected 0, so a level that was never stored cannot pass.
    EXPECT_EQ(Settings().GetInt("Quenlo.Upgrade.LevelShelf", -9), 0);
    EXPECT_TRUE(shelf->IsUnlocked());
    // Unlocking at level 0 raises nothing at all, unlike SetLevel, which reports a write even when
    // the level stays the same.
    shelf->Unlock();
    EXPECT_TRUE(Take().empty());

    // Only the exact step from -1 to 0 unlocks.
    Upgrade* stall = MakeUpgrade("Stall", -1);
    Record(*stall);
    stall->SetLevel(2);
    EXPECT_EQ(Take(),
              (Calls{"update -1 2", "increase -1 2", "any increase -1 2", "editor update", "any update Stall -1 2"}));
}

// The floor is the upgrade's own initial level, not a fixed zero. With an initial level of 0,
// SetLevel(-5) writes 0 and reports "update 0 0", without an increase line because the level did
// not rise.
TEST_F(LevelEventsTest, WritesAreFlooredAtTheInitialLevelAndRaisedEvenWhenUnchanged) {
    Upgrade* speed = MakeUpgrade("Speed", 0);
    Record(*speed);
    speed->SetLevel(-5);
    EXPECT_EQ(speed->Level(), 0);
    EXPECT_EQ(Take(), (Calls{"update 0 0", "editor update", "any update Speed 0 0"}));

    speed->SetLevel(3);
    // 3 - 10 gives -7, which the same floor lifts to 0.
    speed->DecreaseLevel(10);
    EXPECT_EQ(speed->Level(), 0);
    Take();

    // A reset returns to the initial level: an upgrade that starts locked is locked again.
    Upgrade* sector = MakeUpgrade("Sector", -1);
    sector->SetLevel(4);
    Record(*sector);
    Take();
    // The reset writes the level like any other change, so the update lines for 4 to -1 come first
    // and the two reset lines follow.
    sector->ResetLevel();
    EXPECT_EQ(sector->Level(), -1);
    EXPECT_EQ(Take(), (Calls{"update 4 -1", "editor update", "any update Sector 4 -1", "reset", "any reset"}));
}

// With a maximum of 3 and wrapping on, raising level 2 by one first stores and reports 3, then
// subtracts the maximum and reports a second write from 3 to 0. The max events fall between the
// two writes and already carry the wrapped level, 0.
TEST_F(LevelEventsTest, TheMaximumWrapsTheLevelAround) {
    Upgrade* day = MakeUpgrade("Day");
    day->hasMaxLevel = true;
    day->maxLevel = 3;
    day->decreaseMaxLevelWhenReachMax = true;
    day->SetLevel(2);
    // Level 2 counts as maxed out against a maximum of 3: the last level that holds is one below
    // the maximum, since reaching 3 wraps.
    EXPECT_TRUE(day->IsMaxedOut());

    // Subscribed at creation, so built dormant with its upgrade set, as a scene load does.
    auto& holder = rt().CreateDormantObject("Events", nullptr, rt().CreateScene("Market"));
    auto* events = holder.AddComponent<UpgradeEvents>();
    events->upgrade = day;
    Calls reactions;
    Keep(events->onUpdateLevel.AddListener([&] { reactions.push_back("onUpdateLevel"); }));
    Keep(events->onIncreaseLevel.AddListener([&] { reactions.push_back("onIncreaseLevel"); }));
    Keep(events->onUnlock.AddListener([&] { reactions.push_back("onUnlock"); }));
    Keep(events->onFirstLevel.AddListener([&] { reactions.push_back("onFirstLevel"); }));
    rt().BringToLife(holder);

    Record(*day);
    day->IncreaseLevel();
    EXPECT_EQ(day->Level(), 0);
    EXPECT_EQ(Take(), (Calls{"update 2 3", "increase 2 3", "any increase 2 3", "editor update", "any update Day 2 3",
                             "max 0", "any max 0", "editor max", "update 3 0", "editor update", "any update Day 3 0"}));
    // The component's onUnlock answers the increase from 2 to 3, although the upgrade itself
    // raised no unlock line. The wrap to 0 adds just a second onUpdateLevel, and onFirstLevel
    // stays silent.
    EXPECT_EQ(reactions, (Calls{"onUpdateLevel", "onIncreaseLevel", "onUnlock", "onUpdateLevel"}));

    day->SetLevel(2);
    Take();
    // Levels past the maximum carry over: 2 + 2 = 4, and 4 - 3 leaves 1.
    day->IncreaseLevel(2);
    EXPECT_EQ(day->Level(), 1);
    // Index 5 follows the five lines of the increase itself: update, increase, any increase,
    // editor update and any update.
    EXPECT_EQ(Take().at(5), "max 1");
}

// The maximum is compared even while hasMaxLevel is false. At its default of 0, an increase from 1
// to 2 is already past it and raises the max events, here with the plain level 2 because wrapping
// is still off.
TEST_F(LevelEventsTest, WithoutAMaximumEveryIncreaseReachesTheDefaultOfZero) {
    Upgrade* open = MakeUpgrade("Open");
    open->SetLevel(1);
    Record(*open);
    open->IncreaseLevel();
    Calls got = Take();
    EXPECT_EQ(got.at(5), "max 2");
    EXPECT_FALSE(open->IsMaxedOut());  // hasMaxLevel governs only IsMaxedOut

    // Wrapping now subtracts a maximum of 0, so 3 - 0 writes 3 again. That second write starts at
    // index 8, after five lines for the increase and three for the maximum.
    open->decreaseMaxLevelWhenReachMax = true;
    open->IncreaseLevel();
    got = Take();
    EXPECT_EQ(got.at(8), "update 3 3");  // the same level written a second time
    EXPECT_EQ(open->Level(), 3);

    // Once the flag is set, a maximum of 5 is judged one level early, as above: 3 is not maxed
    // out, 4 is.
    open->hasMaxLevel = true;
    open->maxLevel = 5;
    EXPECT_FALSE(open->IsMaxedOut());
    open->SetLevel(4);
    EXPECT_TRUE(open->IsMaxedOut());
}

// Raising 0 by 3 gives 3, and the maximum of 2 brings it down to 1, which is both the level and
// the stored value. The trigger silences the class-wide events as well as the upgrade's own, as
// the recorder listens to both.
TEST_F(LevelEventsTest, WithEventsOffLevelsAreStillStoredAndWrapSilently) {
    Upgrade* quiet = MakeUpgrade("Quiet");
    quiet->maxLevel = 2;
    quiet->decreaseMaxLevelWhenReachMax = true;
    quiet->SetActiveEventsTrigger(false);
    Record(*quiet);
    quiet->IncreaseLevel(3);
    EXPECT_EQ(quiet->Level(), 1);
    EXPECT_EQ(Settings().GetInt("Quenlo.Upgrade.LevelQuiet"), 1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LevelEventsTest, AWriteReportsTheLevelStoredBeforeItAsItsOldLevel) {
    Upgrade* market = MakeUpgrade("Market");
    market->SetLevel(4);
    Restart();  // a clean restart keeps the level, which no flush has written yet

    // The new run's asset has read nothing yet: its cache still holds the authored value.
    market = MakeUpgrade("Market");
    // Compares the raw field instead of calling Level(). With 0 in the cache and 4 in the
    // settings, the "update 4 5" below can only have taken its old level from the settings.
    EXPECT_EQ(market->level, 0);
    Record(*market);
    market->SetLevel(5);
    EXPECT_EQ(Take().front(), "update 4 5");

    // Written behind the asset's back (another component, a reset of the settings): still the stored level.
    Settings().SetInt("Quenlo.Upgrade.LevelMarket", 9);
    // The asset itself last wrote 5, so an old level of 9 shows that the settings are read again
    // on each write, not just on the first.
    market->SetLevel(10);
    EXPECT_EQ(Take().front(), "update 9 10");
}

TEST_F(UpgradeTest, TheCostIsTheNextLevelsValueOfTheCostAttributePaidWithTheCurrency) {
    Upgrade* cashier = MakeUpgrade("Cashier");
    auto* money = rt().CreateAsset<Quenlo::Bank::Resource>("Money");
    cashier->currency = money;
    auto* speed = MakeAttribute<FloatAttribute>("Speed", cashier, {1.f, 2.f});
    auto* cost = MakeAttribute("Cost", cashier, {100, 250, 400});
    // costAttribute is an index into this list, so the order matters: 0 is the float attribute and
    // 1 is the cost.
    cashier->attributes = {speed, cost};

    cashier->costAttribute = 5;  // past the end
    EXPECT_EQ(cashier->CostAttribute(), nullptr);
    EXPECT_FALSE(cashier->HasCurrencyToBuyNextLevel());
    cashier->costAttribute = 0;  // not an integer attribute
    EXPECT_EQ(cashier->CostAttribute(), nullptr);

    cashier->costAttribute = 1;
    EXPECT_EQ(cashier->CostAttribute(), cost);
    // At level 0 the price is the table's entry for level 1, which is 250, not the 100 at index 0.
    // A balance of 249 falls short, and the one unit gained below makes exactly 250, which is
    // enough.
    money->SetCurrentValue(249);
    EXPECT_FALSE(cashier->HasCurrencyToBuyNextLevel());
    money->Gain(1);
    EXPECT_TRUE(cashier->HasCurrencyToBuyNextLevel());

    // A missing currency answers false and logs an error naming the upgrade, so callers need no
    // check of their own.
    cashier->currency = nullptr;
    EXPECT_FALSE(cashier->HasCurrencyToBuyNextLevel());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cashier: no currency"));
}

TEST_F(UpgradeTest, TheMaximumCanComeFromAnAttribute) {
    Upgrade* market = MakeUpgrade("Market");
    Upgrade* stage = MakeUpgrade("Stage");
    stage->hasMaxLevel = true;
    stage->maxLevel = 2;
    stage->maxLevelIsAttribute = true;
    stage->SetMax(99);                // ignored while the maximum is an attribute
    EXPECT_EQ(stage->MaxLevel(), 2);  // missing attribute: the field, with an error line
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no maxLevelAttribute"));

    // The attribute belongs to Market, so Stage's maximum follows Market's level and not its own:
    // {3, 5} gives 3 while Market is at 0 and 5 once it reaches 1.
    stage->maxLevelAttribute = MakeAttribute("StagesPerMarket", market, {3, 5});
    EXPECT_EQ(stage->MaxLevel(), 3);
    market->SetLevel(1);
    EXPECT_EQ(stage->MaxLevel(), 5);
}

// Two float attributes share the name "Speed", one in the own list and one in the linked profile,
// so the pointer that comes back tells which list answered. The lookups differ on purpose in where
// they search and in what order, and callers depend on picking the right one.
TEST_F(UpgradeTest, AttributesAreFoundInTheOwnListThenInLinkedProfiles) {
    Upgrade* hire = MakeUpgrade("Hire");
    auto* profile = rt().CreateAsset<UpgradeProfile>("StaffProfile");
    auto* ownSpeed = MakeAttribute<FloatAttribute>("Speed", hire, {1.f});
    auto* profileSpeed = MakeAttribute<FloatAttribute>("Speed", hire, {2.f});
    auto* stocker = MakeAttribute<Quenlo::Upgrades::BoolAttribute>("IsStocker", hire, {true});
    auto* value = MakeAttribute("Value", hire, {7});
    hire->attributes = {ownSpeed, value};
    profile->attributes = {profileSpeed, stocker};
    hire->profiles = {profile};

    EXPECT_EQ(hire->GetAttribute<FloatAttribute>(), ownSpeed);
    // Naming the type makes the lookup go on into the linked profiles. The same name without that
    // type, two lines below, does not.
    EXPECT_EQ(hire->GetAttribute<Quenlo::Upgrades::BoolAttribute>("IsStocker"), stocker);
    EXPECT_EQ(hire->GetAttribute<Quenlo::Upgrades::BoolAttribute>("isstocker"), nullptr);  // exact names
    EXPECT_EQ(hire->GetAttribute("IsStocker"), nullptr);                                   // own list only
    EXPECT_EQ(hire->ValueAttribute(), value);
    FloatAttribute* found = nullptr;
    EXPECT_TRUE(hire->TryGetAttribute(found));
    EXPECT_EQ(found, profileSpeed);  // the linked profile is asked first
    // The form that takes a name does not find the attribute, although the linked profile holds
    // it.
    EXPECT_FALSE(hire->TryGetAttribute("IsStocker", stocker));

    // Profiles that link back to the upgrade end the search instead of recursing without end.
    Upgrade* loop = MakeUpgrade("Loop");
    // An upgrade can itself be linked as a profile, which makes cycles possible: here hire leads
    // to loop and loop back to hire. No long attribute exists in either, so the search has to walk
    // the whole ring before it gives up with null and a warning.
    loop->profiles = {hire};
    hire->profiles = {loop};
    EXPECT_EQ(hire->GetAttribute<Quenlo::Upgrades::LongAttribute>(), nullptr);
    Quenlo::Upgrades::LongAttribute* none = nullptr;
    EXPECT_FALSE(hire->TryGetAttribute(none));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "lead back to it"));
}

// Components a, b and c start at levels -1, 0 and 1. Both -1 and 0 are reported as locked and
// without a level, and only 1 counts as unlocked. Each component reacts once, at its own start:
// moving the level later adds no line for one that has already started.
TEST_F(UpgradeTest, UpgradeEventsReactToTheLevelWhenTheyStart) {
    Upgrade* hired = MakeUpgrade("Hired", -1);
    Calls got;
    // The handlers copy name, because the parameter is gone when they run, but refer to got, which
    // lives until the test ends. The upgrade is set before the next frame, in time for the
    // component's start.
    auto add = [&](const std::string& name) {
        auto* events = rt().CreateObject(name).AddComponent<UpgradeEvents>();
        events->upgrade = hired;
        Keep(events->onStartUnlocked.AddListener([&got, name] { got.push_back(name + " unlocked"); }));
        Keep(events->onStartLocked.AddListener([&got, name] { got.push_back(name + " locked"); }));
        Keep(events->onStartWithoutLevel.AddListener([&got, name] { got.push_back(name + " without level"); }));
    };
    add("a");
    rt().StepFrames(1);
    hired->SetLevel(0);
    add("b");
    rt().StepFrames(1);
    hired->SetLevel(1);
    add("c");
    rt().StepFrames(1);
    EXPECT_EQ(got, (Calls{"a locked", "a without level", "b locked", "b without level", "c unlocked"}));
}

TEST_F(UpgradeTest, AuthoredFieldsAreDescribedWithTheirDefaults) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("Quenlo.Upgrades.Upgrade");
    ASSERT_NE(type, nullptr);
    Upgrade* fresh = MakeUpgrade("Fresh");
    engine::Json fields = type->WriteFields(*fresh);
    EXPECT_EQ(fields["customName"], "Custom Name");
    EXPECT_EQ(fields["eventsTrigger"], true);
    EXPECT_EQ(fields["initialLevel"], 0);
    EXPECT_TRUE(fields["attributes"].is_array());  // from the profile base
    EXPECT_FALSE(fields.contains("level"));        // run-time state, never authored
    EXPECT_NE(type->FindMethod("IncreaseLevel"), nullptr);

    const engine::TypeInfo* price = engine::TypeRegistry::Find("Quenlo.Upgrades.IntAttribute");
    ASSERT_NE(price, nullptr);
    engine::Json list = price->WriteFields(*MakeAttribute("Price", fresh, {}));
    // These names are the keys the fields are written under, so renaming or dropping one in the
    // class fails here.
    for (const char* name :
         {"upgrade", "hasStaticValues", "staticAttributeValues", "staticAttributeValue", "hasCalculatedValues",
          "calculatedAttributeValue", "randomizeAfterMaxLevel", "loopAfterMaxLevel"})
        EXPECT_TRUE(list.contains(name)) << name;
    EXPECT_EQ(list["loopAfterMaxLevel"], false);
}

}  // namespace
}  // namespace upgrades_test
