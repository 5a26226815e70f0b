/*
 * Tests the scene side of upgrades: components that place or switch objects, a component that
 * holds a level itself, and levels kept per scene object. Components that need their fields at
 * start-up are added to a dormant object, filled in, and only then brought to life. Changes that
 * take effect later are checked after stepping frames. The per-object tests first load a save
 * system through the singleton loader, because their levels are read and written through Save.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpgradeTestFixture.h"
#include "src/Quenlo.Bank/Currency.h"
#include "src/Quenlo.SaveSystem/JsonBinarySaveSystem.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.SaveSystem/Save.h"
#include "src/Quenlo.Upgrades/InstanceUpgrade.h"
#include "src/Quenlo.Upgrades/TemplateChanger.h"
#include "src/Quenlo.Upgrades/Unlockables.h"
#include "src/Quenlo.Upgrades/UpgradeBehaviour.h"
#include "src/Quenlo.Utils/QenSceneObjectExtensions.h"
#include "src/Quenlo.Utils/SingletonSOLoader.h"
#include "src/Quenlo.Utils/SingletonSOTable.h"

namespace upgrades_test {
namespace {

using Quenlo::SaveSystem::PersistentIntegerBehaviour;
using Quenlo::SaveSystem::Save;
using Quenlo::Upgrades::FloatAttribute;
using Quenlo::Upgrades::InstanceUpgrade;
using Quenlo::Upgrades::TemplateAttribute;
using Quenlo::Upgrades::TemplateChanger;
using Quenlo::Upgrades::UpgradeBehaviour;
using Quenlo::Upgrades::Vector3Attribute;
using Quenlo::Utils::PersistencyType;
using Calls = std::vector<std::string>;

class ComponentTest : public UpgradeTest {
protected:
    ComponentTest() : scene(rt().CreateScene("Market", 1)) { rt().SetActiveScene(scene); }

    engine::Scene& scene;
};

// Follows one changer through its life: it places the template of the current level as a child of
// its own object, swaps it when the level is written, and stops reacting once destroyed. Layout
// and offset are both read at the upgrade's level, so level 0 gives Small at x 1 and level 1 gives
// Big at x 2.
TEST_F(ComponentTest, TheTemplatesOfTheLevelArePlacedAFrameLaterAndReplacedOnEachWrite) {
    Upgrade* stage = MakeUpgrade("Stage");
    auto& small = rt().CreateObject("Small");
    auto& big = rt().CreateObject("Big");
    auto* layout = MakeAttribute<TemplateAttribute>("Layout", stage, {&small, &big});
    auto* offset = MakeAttribute<Vector3Attribute>("Offset", stage, {{1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}});

    // Dormant until its fields are set; a changer that came to life at once would start without an
    // upgrade or templates.
    auto& holder = rt().CreateDormantObject("Stage", nullptr, scene);
    auto* changer = holder.AddComponent<TemplateChanger>();
    changer->levelUpgrade = stage;
    changer->templateAttributes = {layout};
    changer->destroyCurrentLevelSceneObjects = true;
    changer->useAttributeForOffsetSpawn = true;
    changer->attributeForOffsetSpawn = offset;
    rt().BringToLife(holder);
    EXPECT_TRUE(changer->ActualSceneObjects().empty());

    rt().StepFrames(1);
    ASSERT_EQ(changer->ActualSceneObjects().size(), 1u);
    engine::SceneObject* placed = changer->ActualSceneObjects()[0].Get();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(placed->GetTransform().LocalPosition(), (engine::Vec3{1.f, 0.f, 0.f}));
    // rfind with position 0 tests for a prefix, so the placed object may carry a suffix after the
    // template's name.
    EXPECT_EQ(placed->Name().rfind("Small", 0), 0u);

    // The reference reads null once its object is destroyed, which the raw pointer could not show.
    engine::Ref<engine::SceneObject> old(placed);
    stage->SetLevel(1);
    rt().StepFrames(2);
    EXPECT_EQ(old.Get(), nullptr);
    ASSERT_EQ(changer->ActualSceneObjects().size(), 1u);
    placed = changer->ActualSceneObjects()[0].Get();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Name().rfind("Big", 0), 0u);
    EXPECT_EQ(placed->GetTransform().LocalPosition(), (engine::Vec3{2.f, 0.f, 0.f}));

    // Destroyed with its scene object: later writes reach it no more.
    rt().Destroy(&holder);
    // Lets the destruction finish before the level is written; a changer still subscribed would
    // then be called after its end.
    rt().StepFrames(1);
    stage->SetLevel(0);
    rt().StepFrames(2);
    EXPECT_EQ(rt().FindObjectsOfType<TemplateChanger>().size(), 0u);
}

TEST_F(ComponentTest, ThePresentersSwitchTheirObjects) {
    auto& holder = rt().CreateObject("Cell");
    auto& open = rt().CreateObject("Open");
    auto& fence = rt().CreateObject("Fence");
    auto* objects = holder.AddComponent<Quenlo::Upgrades::UnlockableSceneObjects>();
    // The null entry stands for an object that was never assigned or is gone; switching must pass
    // over it and still reach the others.
    objects->sceneObjectsActiveOnUnlock = {&open, nullptr};
    objects->sceneObjectsActiveOnLock = {&fence};
    objects->SetLock();
    EXPECT_FALSE(open.ActiveSelf());
    EXPECT_TRUE(fence.ActiveSelf());
    // Looked up while the objects component is the only presenter on the cell, so the interface
    // call below has to reach it.
    Quenlo::Upgrades::IUnlockable* unlockable = holder.GetComponent<Quenlo::Upgrades::IUnlockable>();
    ASSERT_NE(unlockable, nullptr);
    unlockable->Unlock();
    EXPECT_TRUE(open.ActiveSelf());
    EXPECT_FALSE(fence.ActiveSelf());

    auto* visual = holder.AddComponent<Quenlo::Upgrades::VisualUnlockable>();
    visual->visuals = {&fence};
    // The unlock above left the fence inactive, so its return here is the work of the visual
    // presenter.
    visual->SetUnlock();
    EXPECT_TRUE(fence.ActiveSelf());

    auto* events = holder.AddComponent<Quenlo::Upgrades::UnlockableEvents>();
    Calls got;
    Keep(events->OnSetLock.AddListener([&] { got.push_back("set lock"); }));
    Keep(events->OnUnlock.AddListener([&] { got.push_back("unlock"); }));
    events->SetLock();
    events->Unlock();
    EXPECT_EQ(got, (Calls{"set lock", "unlock"}));
}

// The level lives in the persistent component under "KioskLevel", and the twin adds the floor, the
// maximum and the events. Each write raises the instance event, the listener list and then the
// class-wide event, before the maximum is handled.
TEST_F(ComponentTest, TheComponentTwinKeepsItsLevelInItsPersistentComponent) {
    auto& kiosk = rt().CreateDormantObject("Kiosk", nullptr, scene);
    auto* store = kiosk.AddComponent<PersistentIntegerBehaviour>();
    store->key = "KioskLevel";
    auto* twin = kiosk.AddComponent<UpgradeBehaviour>();
    twin->persistent = store;
    twin->initialLevel = 1;
    twin->maxLevel = 3;
    twin->clampLevelToMax = true;
    rt().BringToLife(kiosk);

    Calls got;
    Keep(twin->OnUpdateLevel.Add(
        [&](int32_t a, int32_t b) { got.push_back("update " + std::to_string(a) + " " + std::to_string(b)); }));
    Keep(twin->OnUpdateLevelEditorEvent.AddListener(
        [&](UpgradeBehaviour* u) { got.push_back(u == twin ? "editor" : "?"); }));
    // These two events belong to the class and their callbacks refer to the local got, so both are
    // removed by hand before the test ends.
    auto any = UpgradeBehaviour::OnAnyUpdateLevel.Add([&](int32_t, int32_t) { got.push_back("any"); });
    auto anyMax =
        UpgradeBehaviour::OnAnyReachMaxLevel.Add([&](int32_t o) { got.push_back("max " + std::to_string(o)); });

    twin->SetLevel(2);
    EXPECT_EQ(Settings().GetInt("KioskLevel"), 2);
    EXPECT_EQ(got, (Calls{"update 0 2", "editor", "any"}));  // the old level is the one stored
    got.clear();

    twin->IncreaseLevel();
    EXPECT_EQ(twin->Level(), 1);  // 3 reaches the maximum and wraps to the overflow 0, floored at 1
    // One increase makes two writes. The first stores 3 and reports it; the maximum is then
    // announced with the overflow 3 - 3 = 0, and the second write goes from 3 to the floor of 1.
    // Listeners see the level at its maximum before it wraps.
    EXPECT_EQ(got, (Calls{"update 2 3", "editor", "any", "max 0", "update 3 1", "editor", "any"}));

    twin->ResetLevel();
    // A reset goes to the initial level, 1, and not to 0.
    EXPECT_EQ(twin->Level(), 1);
    UpgradeBehaviour::OnAnyUpdateLevel.Remove(any);
    UpgradeBehaviour::OnAnyReachMaxLevel.Remove(anyMax);

    // The cost is the one of the current level, paid with the legacy currency.
    auto* coins = rt().CreateAsset<Quenlo::Bank::Currency>("Coins");
    twin->currency = coins;
    twin->attributes = {MakeAttribute("Cost", nullptr, {5, 50})};
    coins->SetCurrentValue(5);
    EXPECT_TRUE(twin->HasCurrencyToBuyNextLevel());

    // Without its persistent component the level lasts for the run only, with an error line.
    twin->persistent = nullptr;
    twin->SetLevel(2);
    EXPECT_EQ(twin->Level(), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no persistent component"));
}

// A scene component whose level of an upgrade is its own.
class Stall : public engine::Behaviour, public Quenlo::Utils::IPersistable {
public:
    // Tests change this to choose where the level is kept: in the save by name, in the save by
    // scene id, or outside the save.
    PersistencyType type = PersistencyType::FullPersistent;
    PersistencyType GetPersistencyType() const override { return type; }
    engine::SceneObject* GetSceneObject() const override { return &Owner(); }
};

// Prepares a loaded save system, the upgrade "Hire" with a starting level of 2, and the object
// "Stall7" that has its own level of it.
class InstanceUpgradeTest : public ComponentTest {
protected:
    InstanceUpgradeTest() {
        auto* listed = rt().CreateAsset<Quenlo::SaveSystem::JsonBinarySaveSystem>("Save");
        auto* table = rt().CreateAsset<Quenlo::Utils::SingletonSOTable>("SingletonSOTable");
        table->singletonSOs.emplace_back(listed);
        auto& object = rt().CreateDormantObject("SingletonSOLoader", nullptr, scene);
        // The table must be set before the loader comes to life, since that is when the listed
        // save system becomes available to Save.
        object.AddComponent<Quenlo::Utils::SingletonSOLoader>()->singletonSOTable = table;
        rt().BringToLife(object);

        hire = MakeUpgrade("Hire");
        instance.upgrade = hire;
        instance.startingLevel = 2;
        auto& object2 = rt().CreateObject("Stall7");
        object2.GetTransform().SetPosition({3.f, 0.f, 1.f});
        stall = object2.AddComponent<Stall>();
    }

    Upgrade* hire;
    InstanceUpgrade instance;
    Stall* stall;
};

// The starting level is a floor on reads as well as writes: a stored 1 is read as 2, and the read
// puts 2 back into the save. Adding 3 then stores 5, and writing 0 ends at 2 again.
TEST_F(InstanceUpgradeTest, LevelsPerObjectAreKeptInTheSaveNeverBelowTheStartingLevel) {
    ASSERT_NE(Save::Instance(), nullptr);
    Save::SetInt("Stall7Hire", 1);
    EXPECT_EQ(instance.GetCurrentLevel(*stall), 2);
    EXPECT_EQ(Save::GetInt("Stall7Hire"), 2);
    instance.IncreaseLevel(*stall, 3);
    EXPECT_EQ(Save::GetInt("Stall7Hire"), 5);
    instance.SetCurrentLevel(*stall, 0);
    EXPECT_EQ(instance.GetCurrentLevel(*stall), 2);

    stall->type = PersistencyType::ScenePersistent;
    // A scene-persistent object is keyed by its unique id instead of its name, so two objects with
    // the same name keep separate levels. The level stored under the name is not carried over.
    const std::string key = QenSceneObjectExtensions::GetUniqueID(stall->Owner()) + "Hire";
    EXPECT_FALSE(Save::HasKey(key));
    instance.SetCurrentLevel(*stall, 4);
    EXPECT_EQ(Save::GetInt(key), 4);

    stall->type = PersistencyType::NonPersistent;
    // A non-persistent level is remembered but not saved: it reads back as 7, while both saved
    // keys keep the 2 and 4 written earlier.
    instance.SetCurrentLevel(*stall, 7);
    EXPECT_EQ(instance.GetCurrentLevel(*stall), 7);
    EXPECT_EQ(Save::GetInt("Stall7Hire"), 2);
    EXPECT_EQ(Save::GetInt(key), 4);
}

TEST_F(InstanceUpgradeTest, ValuesAreReadAtThePerObjectLevel) {
    hire->attributes = {MakeAttribute("Value", hire, {10, 20, 30, 40}), MakeAttribute("Cost", hire, {1, 2, 3, 4}),
                        MakeAttribute<FloatAttribute>("Speed", hire, {1.f, 1.5f, 2.f, 2.5f})};
    // A position in the attributes list above, so 1 picks "Cost"; reordering that list would
    // change what counts as the cost.
    hire->costAttribute = 1;
    // The stall has nothing saved, so its level is the starting level 2 and the value is the third
    // entry, 30. GetCost takes the level directly, and level 3 gives the fourth entry, 4.
    EXPECT_EQ(instance.GetCurrentValue<int32_t>(*stall), 30);
    EXPECT_EQ(instance.GetCost(3), 4);
    EXPECT_FLOAT_EQ(instance.GetCurrentOther<float>(*stall, "Speed"), 2.f);

    // A "Value" attribute of another type is reported and gives the default.
    EXPECT_EQ(instance.GetValue<float>(1), 0.f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Value\" attribute"));
    // Asking for "Speed" as an integer gives 0 and not a converted 1.5: the type has to match the
    // attribute's.
    EXPECT_EQ(instance.GetOther<int32_t>(1, "Speed"), 0);

    // An instance without an upgrade has no name to build a key from, so its level reads as 0 with
    // an error line.
    InstanceUpgrade unset;
    EXPECT_FALSE(unset.IsValid());
    EXPECT_EQ(unset.GetCurrentLevel(*stall), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "InstanceUpgrade: a level read or write without an upgrade"));
}

}  // namespace
}  // namespace upgrades_test
