// Data assets and templates loaded from a content folder: order-independent references, ids, resource
// paths, run-time copies.
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"

using namespace contenttest;

namespace {

// Writes small JSON files into a content folder under the test's data path, loads the folder, and
// checks what the asset database hands back. A test writes its files first and then calls
// LoadContent once; the lookups by id, by resource path and by type all work on that result. The
// loaded assets and templates are runtime objects, so destroying or copying them goes through the
// runtime, and the database must stay in step with it.
class AssetDatabaseTest : public engine::testing::RuntimeTest {
protected:
    AssetDatabaseTest() : content(data.Path() / "content") { content.BuildList({}); }
    engine::AssetDatabase& db() { return rt().Service<engine::AssetDatabase>(); }
    ContentFolder content;
};

TEST_F(AssetDatabaseTest, ReferencesResolveWhateverTheFileOrder) {
    // "a" refers forward to "z", "z" back to "a", and to a template loaded from another folder.
    content.Write("assets/a.json",
                  R"({"id": "cfg.a", "type": "Test.Config", "fields": {"value": 1, "next": "cfg.z"}})");
    content.Write("assets/z.json", R"([
        {"id": "cfg.z", "type": "Test.Config", "name": "Zed", "fields": {"value": 2, "next": "cfg.a", "spawn": "tpl.crate",
         "levels": [1, 2, 3], "range": {"min": 0.5, "max": 4}, "label": "last"}}
    ])");
    content.Write("templates/Crate.json", R"({"id": "tpl.crate", "name": "Crate"})");
    // On failure the message shows the first recorded problem, if there is one.
    ASSERT_TRUE(db().LoadContent(content.Root())) << (db().Problems().empty() ? "" : db().Problems()[0].Text());

    auto* a = db().Find<Config>("cfg.a");
    auto* z = db().Find<Config>("cfg.z");
    ASSERT_TRUE(a && z);
    // The two assets refer to each other, so neither file could be fully resolved before the other
    // was read.
    EXPECT_EQ(a->next.Get(), z);
    EXPECT_EQ(z->next.Get(), a);
    EXPECT_EQ(z->spawn.Get(), db().Find<engine::SceneObject>("tpl.crate"));
    EXPECT_EQ(z->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(z->range.min, 0.5f);
    EXPECT_FLOAT_EQ(z->range.max, 4.f);
    EXPECT_EQ(z->label, "last");
    // A single-asset file is named after the file; a list entry after its name or id.
    EXPECT_EQ(a->Name(), "a");
    EXPECT_EQ(z->Name(), "Zed");
    EXPECT_EQ(a->SourceFile(), "assets/a.json");
    // OnLoaded runs once, after the fields are set.
    EXPECT_EQ(a->loadedCalls, 1);
    EXPECT_EQ(a->valueWhenLoaded, 1);
    // The id exists, but under another type, so a typed lookup gives null and not a wrong cast.
    EXPECT_EQ(db().Find<OtherAsset>("cfg.a"), nullptr);
    EXPECT_EQ(db().FindById("nothing"), nullptr);
}

TEST_F(AssetDatabaseTest, ResourcePathsLoadTypedAssets) {
    content.Write("resources/Materials/OutlineMask.json",
                  R"({"id": "mat.outline", "type": "Test.Config", "fields": {"value": 7}})");
    content.Write("resources/Mixed.json",
                  R"([{"id": "m.other", "type": "Test.OtherAsset"}, {"id": "m.cfg", "type": "Test.Config"}])");
    ASSERT_TRUE(db().LoadContent(content.Root()));

    // The path is relative to the resources folder and leaves out the extension, as the lookup
    // with ".json" below shows.
    auto* mask = db().Load<Config>("Materials/OutlineMask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->value, 7);
    EXPECT_EQ(db().Load<OtherAsset>("Materials/OutlineMask"), nullptr);  // wrong type
    EXPECT_EQ(db().Load<Config>("Materials/Missing"), nullptr);
    EXPECT_EQ(db().Load<Config>("Materials/OutlineMask.json"), nullptr);
    // The first asset of the asked type in the file.
    EXPECT_EQ(db().Load<Config>("Mixed"), db().Find<Config>("m.cfg"));
    // Both entries are data assets, so asking for the base type gives the first one in the file.
    EXPECT_EQ(db().Load<engine::DataAsset>("Mixed"), db().FindById("m.other"));

    rt().Destroy(mask);
    // After the frame the destroyed asset must be gone from the path lookup and from the id
    // lookup.
    rt().Step(0.016);
    EXPECT_EQ(db().Load<Config>("Materials/OutlineMask"), nullptr);
    EXPECT_EQ(db().FindById("mat.outline"), nullptr);
}

TEST_F(AssetDatabaseTest, RunTimeCopyLeavesTheOriginalUnchanged) {
    // The asset refers to itself, which shows whether a copy's reference is redirected to the
    // copy.
    content.Write(
        "assets/base.json",
        R"({"id": "cfg.base", "type": "Test.Config", "fields": {"value": 3, "levels": [1, 2], "next": "cfg.base"}})");
    ASSERT_TRUE(db().LoadContent(content.Root()));
    auto* original = db().Find<Config>("cfg.base");
    ASSERT_NE(original, nullptr);

    auto* copy = rt().CopyAsset(*original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->value, 3);
    EXPECT_EQ(copy->levels, original->levels);
    EXPECT_EQ(copy->next.Get(), original);  // references to assets stay: assets are shared by identity
    copy->value = 99;
    // Changing the list as well as the number shows that the copy has its own storage.
    copy->levels.push_back(5);
    EXPECT_EQ(original->value, 3);
    EXPECT_EQ(original->levels, (std::vector<int>{1, 2}));
    // The database still finds the authored asset.
    EXPECT_EQ(db().Find<Config>("cfg.base"), original);
}

TEST_F(AssetDatabaseTest, TemplatesAreDormantAndOutsideTheLoadedScenes) {
    // The journal is static and shared between probes, so clear out entries left by others before
    // checking that it stays empty.
    Probe::Journal().clear();
    content.Write("templates/Crate.json", R"({"id": "tpl.crate", "name": "Crate",
        "components": [{"type": "Test.Probe", "id": "tpl.crate.probe"}],
        "children": [{"id": "tpl.crate.lid", "name": "Lid"}]})");
    ASSERT_TRUE(db().LoadContent(content.Root()));
    auto* crate = db().Find<engine::SceneObject>("tpl.crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->IsLive());
    // Only the root is listed; its child Lid is not a template of its own.
    ASSERT_EQ(db().Templates().size(), 1u);
    EXPECT_EQ(db().Templates()[0].Get(), crate);
    EXPECT_EQ(rt().FindObjectByName("Crate"), nullptr);
    // The template has a probe, yet a search of the runtime must not find it.
    EXPECT_EQ(rt().FindFirstObjectOfType<Probe>(true), nullptr);
    for (auto& s : rt().Scenes()) EXPECT_NE(s.get(), crate->GetScene());
    // A live probe would get its chance to write to the journal in this frame.
    rt().Step(0.016);
    EXPECT_TRUE(Probe::Journal().empty());
}

}  // namespace
