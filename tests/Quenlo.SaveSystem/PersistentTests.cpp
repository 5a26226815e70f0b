/*
 * Exercises the persistent value components end to end: how a key is put together from the object,
 * how values reach StoredSettings and come back, and which events fire on the way. Most cases
 * build one small market, act through its components, and compare with the raw settings or with
 * the value after a restart. A component loads its value as it is enabled, so its key options must
 * be set before its object comes to life.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SaveTestFixture.h"
#include "src/Quenlo.SaveSystem/PersistentFloatBehaviour.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerArrayBehaviour.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.SaveSystem/PersistentStringBehaviour.h"

namespace save_test {
namespace {

using engine::LogLevel;
using engine::StoredSettings;
using Quenlo::SaveSystem::PersistentFloatBehaviour;
using Quenlo::SaveSystem::PersistentIntegerArrayBehaviour;
using Quenlo::SaveSystem::PersistentIntegerBehaviour;
using Quenlo::SaveSystem::PersistentStringBehaviour;

class PersistentTest : public SaveTest {
protected:
    // Plain pointers to the four components of one expansion. They belong to the run that built
    // them, so a test that restarts the game builds a new market.
    struct Market {
        PersistentIntegerBehaviour* paid;
        PersistentFloatBehaviour* collectTime;
        PersistentStringBehaviour* name;
        PersistentIntegerArrayBehaviour* order;
    };

    // An expansion under a sector of the market scene, its components keyed per object, authored before
    // the scene comes to life as a loaded scene would be.
    Market BuildMarket() {
        engine::Scene& scene = Scene("Market", 1);
        auto& sector = rt().CreateDormantObject("Sector", nullptr, scene);
        auto& expansion = rt().CreateDormantObject("Expansion", &sector.GetTransform(), scene);
        // 2.25 is exact in binary, so it is a real tie when a key prints one decimal: it must come
        // out as 2.3, not 2.2.
        expansion.GetTransform().SetPosition({4.f, 0.f, 2.25f});
        Market m{expansion.AddComponent<PersistentIntegerBehaviour>(),
                 expansion.AddComponent<PersistentFloatBehaviour>(),
                 expansion.AddComponent<PersistentStringBehaviour>(),
                 expansion.AddComponent<PersistentIntegerArrayBehaviour>()};
        // The key options differ on purpose: paid and order add the object path, collectTime the
        // position and name the scene. Paid, for instance, ends up under "PaidSector/Expansion".
        m.paid->key = "Paid";
        m.paid->useSceneObjectPathForKey = true;
        m.paid->defaultValue = 5;
        m.collectTime->key = "Collect";
        m.collectTime->usePositionForKey = true;
        m.name->key = "Name";
        m.name->useActiveSceneForKey = true;
        m.name->defaultValue = "none";
        m.order->key = "Order";
        m.order->useSceneObjectPathForKey = true;
        m.order->defaultValue = {1, 2};
        // Enabling starts here and triggers the first load. Keys or defaults set after this point
        // would be missed by it.
        rt().BringToLife(sector);
        return m;
    }
};

TEST_F(PersistentTest, KeysAreComposedFromTheObjectAsAsked) {
    engine::Scene& scene = Scene("Market", 1);
    auto& root = rt().CreateObject("Market", nullptr, &scene);
    auto& cell = rt().CreateObject("Cell7", &root.GetTransform(), &scene);
    cell.GetTransform().SetPosition({1.5f, 0.f, -3.f});
    auto* p = cell.AddComponent<PersistentIntegerBehaviour>();
    p->key = "Cell";

    struct Case {
        bool path, position, scene;
        std::string expected;
    };
    // Parts are appended in a fixed order, with no separator: key, path, position, scene. Stored
    // saves depend on that exact text, so a change of order or format would orphan them. The root
    // object and the scene share the name Market, which is why it appears at both ends of the last
    // case.
    const Case cases[] = {
        {false, false, false, "Cell"},
        {false, true, false, "Cell(1.5, 0.0, -3.0)"},
        {true, false, false, "CellMarket/Cell7"},
        {false, false, true, "CellMarket"},
        {true, true, true, "CellMarket/Cell7(1.5, 0.0, -3.0)Market"},
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.expected);
        p->useSceneObjectPathForKey = c.path;
        p->usePositionForKey = c.position;
        p->useActiveSceneForKey = c.scene;
        EXPECT_EQ(p->Key(), c.expected);
        // The number grows with each case, so a value left under another key cannot satisfy the
        // check.
        p->SetValue(++n);
        EXPECT_EQ(StoredSettings::Current().GetInt(c.expected), n);
        EXPECT_TRUE(p->HasKey());
    }

    // The key follows the object as it moves.
    p->useSceneObjectPathForKey = p->useActiveSceneForKey = false;
    p->usePositionForKey = true;
    cell.GetTransform().SetPosition({2.f, 10.25f, 0.f});
    // 10.25 is a tie again and rounds up to 10.3. Nothing is stored under the new position, so
    // HasKey turns false although the value under the old one was never deleted.
    EXPECT_EQ(p->Key(), "Cell(2.0, 10.3, 0.0)");
    EXPECT_FALSE(p->HasKey());
}

TEST_F(PersistentTest, ComponentsKeepTheirValuesAcrossARestart) {
    Market first = BuildMarket();
    EXPECT_EQ(first.paid->value, 5);  // loaded when enabled: the default
    EXPECT_EQ(first.name->value, "none");
    EXPECT_EQ(first.order->value, (std::vector<int32_t>{1, 2}));
    first.paid->SetValue(120);
    first.collectTime->SetValue(12.5f);
    first.name->SetValue("Riverside");
    first.order->SetValue({3, -1, 12, -7});
    EXPECT_EQ(StoredSettings::Current().GetInt("PaidSector/Expansion"), 120);
    EXPECT_EQ(StoredSettings::Current().GetFloat("Collect(4.0, 0.0, 2.3)"), 12.5f);

    RestartGame();
    // No explicit load follows: the fields below hold the stored values because enabling the
    // components has read them.
    Market second = BuildMarket();
    EXPECT_EQ(second.paid->value, 120);
    EXPECT_EQ(second.collectTime->value, 12.5f);
    EXPECT_EQ(second.name->value, "Riverside");
    EXPECT_EQ(second.order->value, (std::vector<int32_t>{3, -1, 12, -7}));
    EXPECT_EQ(second.paid->Value(), 120);
}

TEST_F(PersistentTest, LoadAndSaveRaiseTheirThreeLayersBeforeTheWrite) {
    Market m = BuildMarket();
    auto* p = m.paid;
    std::vector<std::string> seen;
    Keep(p->OnSave.Add([&](int32_t v) {
        seen.push_back("OnSave " + std::to_string(v));
        // -1 marks a missing entry. Seeing it inside OnSave shows that the write comes after the
        // handler, and also that loading the default 5 had not stored it.
        seen.push_back("stored " + std::to_string(StoredSettings::Current().GetInt(p->Key(), -1)));
    }));
    Keep(p->OnAnySave.Add([&](auto* sender, int32_t v) {
        EXPECT_EQ(sender, p);
        seen.push_back("OnAnySave " + std::to_string(v));
    }));
    Keep(p->onSaveEvent.AddListener([&](int32_t v) { seen.push_back("onSaveEvent " + std::to_string(v)); }));
    Keep(p->OnLoad.Add([&](int32_t v) { seen.push_back("OnLoad " + std::to_string(v)); }));
    Keep(p->OnAnyLoad.Add([&](auto* sender, int32_t v) {
        EXPECT_EQ(sender, p);
        seen.push_back("OnAnyLoad " + std::to_string(v));
    }));
    Keep(p->onLoadEvent.AddListener([&](int32_t v) { seen.push_back("onLoadEvent " + std::to_string(v)); }));

    p->SetValue(9);
    EXPECT_EQ(p->Value(), 9);
    EXPECT_EQ(p->Load(3), 9);
    p->key = "Other";
    // The new key has no entry, so the argument 3 is returned and not the component's own
    // defaultValue of 5. Two lines up the same argument lost to the stored 9.
    EXPECT_EQ(p->Load(3), 3);
    // One save round, then three load rounds: two of 9 before the key changes and one of 3 after.
    // A load that falls back to the default raises its events too.
    EXPECT_EQ(seen, (std::vector<std::string>{"OnSave 9", "stored -1", "OnAnySave 9", "onSaveEvent 9", "OnLoad 9",
                                              "OnAnyLoad 9", "onLoadEvent 9", "OnLoad 9", "OnAnyLoad 9",
                                              "onLoadEvent 9", "OnLoad 3", "OnAnyLoad 3", "onLoadEvent 3"}));
}

TEST_F(PersistentTest, IntegerArraysKeepTheOldFormAndRoundTripNegatives) {
    Market m = BuildMarket();
    auto* order = m.order;
    const std::string key = order->Key();
    auto& settings = StoredSettings::Current();

    order->SetValue({3, 0, 12});
    EXPECT_EQ(settings.GetString(key), "3-0-12");
    EXPECT_EQ(order->Load(), (std::vector<int32_t>{3, 0, 12}));

    // The minus sign is also the separator, so negatives need a form that can be told apart. Only
    // the round trip is fixed here, not the text.
    order->SetValue({-3, 0, -12});
    EXPECT_EQ(order->Load(), (std::vector<int32_t>{-3, 0, -12}));
    order->SetValue({-5});
    EXPECT_EQ(order->Load(), (std::vector<int32_t>{-5}));
    // An empty array is a stored value of its own: it must not come back as {0} or as the default
    // {1, 2}.
    order->SetValue({});
    EXPECT_EQ(order->Load(), (std::vector<int32_t>{}));

    // Text written in the long-standing form, and pieces that are not numbers.
    settings.SetString(key, "7-0-42");
    EXPECT_EQ(order->Load(), (std::vector<int32_t>{7, 0, 42}));
    // A piece that is no number becomes 0 and keeps its place, so the 5 stays at index 2.
    settings.SetString(key, "3-x-5");
    EXPECT_EQ(order->Load(), (std::vector<int32_t>{3, 0, 5}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"3-x-5\" under \"" + key + "\""));
}

}  // namespace
}  // namespace save_test
