// The types as content names and authors them: registered full names, authored fields with their
// defaults, and a small authored market start-up (singleton table, loader, channel and listener).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "TestTypes.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/Quenlo.Utils/GameEventListener.h"
#include "src/Quenlo.Utils/SingletonSO.h"
#include "src/Quenlo.Utils/SingletonSOLoader.h"

using engine::Json;
using engine::TypeRegistry;

namespace {

class UtilsContentTest : public engine::testing::RuntimeTest {};

// The authored fields of each type, with the defaults a fresh object writes.
TEST_F(UtilsContentTest, TypesRegisterUnderTheirFullNamesWithTheirAuthoredFields) {
    // The written fields are compared as a whole, so a field added, renamed, dropped or given
    // another default fails this test until the table is changed with it. Unset references are
    // written as null and unset lists as empty arrays.
    const std::pair<const char*, Json> concrete[] = {
        {"Quenlo.Utils.SingletonSOLoader",
         {{"dontDestroyOnLoad", true}, {"singletonSOTable", nullptr}, {"debugLogs", false}}},
        {"Quenlo.Utils.SingletonSOTable", {{"singletonSOs", Json::array()}}},
        {"Quenlo.Utils.GameEvent", Json::object()},
        {"Quenlo.Utils.GameEventListener", {{"channel", nullptr}, {"OnEventRaise", Json::array()}}},
        {"Quenlo.Utils.MultiGameEventsListener", {{"gameEvents", Json::array()}, {"onEventRaise", Json::array()}}},
        {"Quenlo.Utils.InputToAction", {{"inputKey", "None"}, {"onActionEvent", Json::array()}}},
        {"Tests.Service", {{"isPersistent", false}, {"value", 1}}},
    };
    for (auto& [name, fields] : concrete) {
        const engine::TypeInfo* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        auto made = type->Create();
        ASSERT_NE(made, nullptr) << name;
        // Reading fields needs no runtime hooks: write them from the fresh object.
        EXPECT_EQ(type->WriteFields(*made), fields) << name;
    }

    // The typed channels are checked only for descending from GameEvent and for not being
    // abstract, unlike the types above, whose fields are compared too.
    const auto* gameEvent = TypeRegistry::Find("Quenlo.Utils.GameEvent");
    for (const char* channel :
         {"Quenlo.Utils.IntGameEvent", "Quenlo.Utils.FloatGameEvent", "Quenlo.Utils.StringGameEvent",
          "Quenlo.Utils.SceneObjectGameEvent", "Quenlo.Utils.TransformGameEvent", "Quenlo.Utils.SOGameEvent"}) {
        const auto* type = TypeRegistry::Find(channel);
        ASSERT_NE(type, nullptr) << channel;
        EXPECT_TRUE(type->IsA(*gameEvent)) << channel;
        EXPECT_FALSE(type->IsAbstract()) << channel;
    }
    // Bases that content names only through their derived types.
    for (const char* base : {"Quenlo.Utils.Singleton", "Quenlo.Utils.SingletonSO"}) {
        const auto* type = TypeRegistry::Find(base);
        ASSERT_NE(type, nullptr) << base;
        EXPECT_TRUE(type->IsAbstract()) << base;
    }
}

// The table refers to "service" by id before that entry appears, so references must not depend on
// the order of entries. The value 42 differs from the class default of 1, which lets the test
// below tell authored data from a fresh object.
const char* kAssets = R"([
  {"id": "singletons", "type": "Quenlo.Utils.SingletonSOTable", "name": "Singletons",
   "fields": {"singletonSOs": ["service"]}},
  {"id": "service", "type": "Tests.Service", "name": "Service", "fields": {"value": 42}},
  {"id": "opened", "type": "Quenlo.Utils.GameEvent", "name": "Opened"}
])";

// The loader and the listener name assets from the document above by id, whereas the listener's
// call names another component of this scene by its component id. Each time the channel is raised,
// that call runs Count on the counter.
const char* kScene = R"({"objects": [
  {"id": "loader", "name": "Singletons", "components": [{"type": "Quenlo.Utils.SingletonSOLoader", "id": "loader.c",
     "fields": {"singletonSOTable": "singletons"}}]},
  {"id": "door", "name": "Door", "components": [
     {"type": "Tests.Counter", "id": "door.counter"},
     {"type": "Quenlo.Utils.GameEventListener", "id": "door.listener",
      "fields": {"channel": "opened", "OnEventRaise": [{"target": "door.counter", "method": "Count"}]}}]}
]})";

TEST_F(UtilsContentTest, AnAuthoredTableLoaderAndListenerWorkTogether) {
    auto& db = rt().Service<engine::AssetDatabase>();
    // The assets go in before the scene is loaded, since the scene's fields point at their ids.
    db.AddAssetDocument(kAssets, "assets/utils.json");
    ASSERT_NE(rt().Service<engine::SceneLoader>().LoadSceneText(kScene, "Start", engine::LoadMode::Single), nullptr);
    // Stops at an error logged during loading, before the lookups below use pointers that such an
    // error could leave null.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 0u);

    auto* listed = db.Find<engine::DataAsset>("service");
    // The service is looked up by its type alone: the loader in the scene has taken it from the
    // table, and the test never passes the table or the asset's id.
    engine::DataAsset* served = Quenlo::Utils::SingletonSOLoader::GetSO(*TypeRegistry::Find("Tests.Service"));
    ASSERT_NE(served, nullptr);
    EXPECT_NE(served, listed);  // not persistent: a run-time copy with the authored values
    EXPECT_EQ(dynamic_cast<Tests::Service*>(served)->value, 42);
    EXPECT_EQ(dynamic_cast<Tests::Service*>(served)->created, 1);

    // The asset is fetched by the same id the scene uses, so raising it here reaches the listener
    // on the door without any link made in code.
    auto* opened = db.Find<Quenlo::Utils::GameEvent>("opened");
    opened->Raise();
    opened->Raise();
    auto* door = rt().FindObjectByName("Door");
    auto* listener = door->GetComponent<Quenlo::Utils::GameEventListener>();
    // The authored list holds a single call, so a count of 2 comes from the two raises and not
    // from a call registered twice.
    EXPECT_EQ(listener->OnEventRaise.Calls().size(), 1u);
    EXPECT_EQ(door->GetComponent<Tests::Counter>()->count, 2);
}

}  // namespace
