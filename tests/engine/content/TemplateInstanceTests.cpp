// Template instances in scenes and templates: the same objects as the scene written out in full,
// overrides by component id or type, parts of an instance named by "<instance>/<part>", nesting, and
// the templates that would contain themselves.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "TestTypes.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentReader.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"

using namespace contenttest;

namespace {

// The references run both ways: the root's probe points down at the slot and at the slot's probe,
// and the slot's probe points back up at the root. Each copy has to turn these ids into its own
// parts. "cfg" names an asset outside the template, so it stays the same in every copy.
const char* kShelfTemplate = R"({"id": "tpl.shelf", "name": "Shelf",
  "components": [{"type": "Test.Probe", "id": "tpl.shelf.probe",
                  "fields": {"speed": 2, "target": "tpl.shelf.slot", "buddy": "tpl.shelf.slot.probe", "config": "cfg"}}],
  "children": [{"id": "tpl.shelf.slot", "name": "Slot",
                "components": [{"type": "Test.Probe", "id": "tpl.shelf.slot.probe", "fields": {"target": "tpl.shelf"}},
                               {"type": "Test.Marker", "id": "tpl.shelf.slot.marker", "fields": {"note": "slot"}}]}]})";

// Three shelves: overrides by type and by id, a reference between instances, an override that names a part
// of the template (it means this instance's copy), an added component and child, an inactive instance.
const char* kInstanced = R"({"objects": [
  {"template": "tpl.shelf", "id": "s1", "name": "Shelf1", "transform": {"position": [1, 0, 0]},
   "overrides": {"Test.Probe": {"speed": 5, "buddy": "s2/tpl.shelf.probe"},
                 "tpl.shelf.slot.marker": {"note": "left"}}},
  {"template": "tpl.shelf", "id": "s2", "name": "Shelf2", "transform": {"position": [2, 0, 0], "rotation": [0, 90, 0]},
   "overrides": {"tpl.shelf.slot.probe": {"speed": 3, "target": "tpl.shelf.slot"}},
   "components": [{"type": "Test.Marker", "id": "s2.note", "fields": {"note": "added"}}],
   "children": [{"id": "extra", "name": "Extra",
                 "components": [{"type": "Test.Probe", "fields": {"target": "s1/tpl.shelf.slot"}}]}]},
  {"template": "tpl.shelf", "id": "s3", "name": "Shelf3", "active": false, "tag": "Spare", "layer": 4}
]})";

// The expansion of kInstanced by hand. An instance's root takes the instance's id, so "tpl.shelf"
// becomes "s1", and a part below it gets the prefix, so "tpl.shelf.slot" becomes
// "s1/tpl.shelf.slot". Order counts as well: the added s2.note follows the template's components
// and "extra" follows the slot, because the dumps and journals are compared in order.
const char* kWrittenOut = R"({"objects": [
  {"id": "s1", "name": "Shelf1", "transform": {"position": [1, 0, 0]},
   "components": [{"type": "Test.Probe", "id": "s1/tpl.shelf.probe",
                   "fields": {"speed": 5, "target": "s1/tpl.shelf.slot", "buddy": "s2/tpl.shelf.probe", "config": "cfg"}}],
   "children": [{"id": "s1/tpl.shelf.slot", "name": "Slot",
                 "components": [{"type": "Test.Probe", "id": "s1/tpl.shelf.slot.probe", "fields": {"target": "s1"}},
                                {"type": "Test.Marker", "id": "s1/tpl.shelf.slot.marker", "fields": {"note": "left"}}]}]},
  {"id": "s2", "name": "Shelf2", "transform": {"position": [2, 0, 0], "rotation": [0, 90, 0]},
   "components": [{"type": "Test.Probe", "id": "s2/tpl.shelf.probe",
                   "fields": {"speed": 2, "target": "s2/tpl.shelf.slot", "buddy": "s2/tpl.shelf.slot.probe", "config": "cfg"}},
                  {"type": "Test.Marker", "id": "s2.note", "fields": {"note": "added"}}],
   "children": [{"id": "s2/tpl.shelf.slot", "name": "Slot",
                 "components": [{"type": "Test.Probe", "id": "s2/tpl.shelf.slot.probe",
                                 "fields": {"target": "s2/tpl.shelf.slot", "speed": 3}},
                                {"type": "Test.Marker", "id": "s2/tpl.shelf.slot.marker", "fields": {"note": "slot"}}]},
                {"id": "extra", "name": "Extra",
                 "components": [{"type": "Test.Probe", "fields": {"target": "s1/tpl.shelf.slot"}}]}]},
  {"id": "s3", "name": "Shelf3", "active": false, "tag": "Spare", "layer": 4,
   "components": [{"type": "Test.Probe", "id": "s3/tpl.shelf.probe",
                   "fields": {"speed": 2, "target": "s3/tpl.shelf.slot", "buddy": "s3/tpl.shelf.slot.probe", "config": "cfg"}}],
   "children": [{"id": "s3/tpl.shelf.slot", "name": "Slot",
                 "components": [{"type": "Test.Probe", "id": "s3/tpl.shelf.slot.probe", "fields": {"target": "s3"}},
                                {"type": "Test.Marker", "id": "s3/tpl.shelf.slot.marker", "fields": {"note": "slot"}}]}]}
]})";

// Everything a scene holds, as text: the tree, each object's own state and each component's authored fields.
void Dump(const engine::SceneObject& o, int depth, std::ostringstream& out) {
    const auto& t = o.GetTransform();
    // Position and the y angle are the transform values these scenes set. The indent shows the
    // depth, so an object under the wrong parent changes the text even when its own state is
    // right.
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.Name() << " id=" << o.ContentId()
        << " active=" << o.ActiveSelf() << " tag=" << o.Tag() << " layer=" << o.Layer() << " pos=("
        << t.LocalPosition().x << "," << t.LocalPosition().y << "," << t.LocalPosition().z
        << ") rotY=" << t.LocalEulerAngles().y << "\n";
    for (auto& c : o.Components()) {
        // The registered type gives both the name and the field writer, so one loop prints probes
        // and markers alike.
        const auto* type = engine::TypeRegistry::Of(*c);
        out << std::string(static_cast<size_t>(depth) * 2 + 2, ' ') << type->Name() << " " << c->ContentId() << " "
            << type->WriteFields(*c).dump() << "\n";
    }
    // Children come after their parent's components, in sibling order, so two trees with the same
    // objects in another order give different dumps.
    for (auto* child : t.Children()) Dump(child->Owner(), depth + 1, out);
}

// Joins the logged lines into a failure message, so a failed check shows what the engine reported.
std::string Lines(const engine::LogCapture& log) {
    std::string all;
    for (auto& l : log.Lines()) all += l.text + "\n";
    return all;
}

class TemplateInstanceTest : public engine::testing::RuntimeTest {
protected:
    // This only writes files. A test loads them itself with LoadContent, so it can first replace a
    // scene or add templates.
    TemplateInstanceTest() : content(data.Path() / "content") {
        // The journal is static and outlives a test, so entries of an earlier test would otherwise
        // still be in it.
        Probe::Journal().clear();
        content.BuildList({"Instanced", "WrittenOut"});
        content.Write("scenes/Instanced.json", kInstanced);
        content.Write("scenes/WrittenOut.json", kWrittenOut);
        content.Write("assets/cfg.json", R"({"id": "cfg", "type": "Test.Config"})");
        content.Write("templates/Shelf.json", kShelfTemplate);
    }
    engine::AssetDatabase& db() { return rt().Service<engine::AssetDatabase>(); }
    // Loads a scene and runs its first frames; returns the dump and the lifecycle journal of the load.
    std::pair<std::string, std::vector<std::string>> Load(const std::string& name) {
        // Drops what an earlier Load in the same test recorded, so the returned journal belongs to
        // this load.
        Probe::Journal().clear();
        rt().Service<engine::SceneLoader>().LoadScene(name);
        rt().StepFrames(2);
        std::vector<std::string> journal;
        // A second Load replaces a scene whose probes can write OnDisable and OnDestroy as they
        // go, while the first Load has no such scene before it. Without these entries the two
        // journals can be compared.
        for (auto& entry : Probe::Journal())
            if (!entry.ends_with(":OnDisable") && !entry.ends_with(":OnDestroy")) journal.push_back(entry);
        std::ostringstream out;
        for (auto* r : rt().FindScene(name)->Roots()) Dump(r->Owner(), 0, out);
        return {out.str(), journal};
    }
    engine::SceneObject* Find(const std::string& name) { return rt().FindObjectByName(name); }

    // Built from data, a member of the base class, which therefore exists before this one.
    ContentFolder content;
};

TEST_F(TemplateInstanceTest, InstancesLoadToTheSameObjectsAsTheSceneWrittenOutInFull) {
    ASSERT_TRUE(db().LoadContent(content.Root()));
    // The instanced scene is loaded last because the lookups below have to find its objects, not
    // those of the written-out scene.
    auto [fullDump, fullJournal] = Load("WrittenOut");
    auto [instancedDump, instancedJournal] = Load("Instanced");
    EXPECT_EQ(instancedDump, fullDump);
    EXPECT_EQ(instancedJournal, fullJournal);
    // Two empty journals would also be equal, so this proves that lifecycle calls were really
    // recorded.
    EXPECT_FALSE(fullJournal.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << Lines(log);

    // The references are to the objects themselves, not look-alikes.
    auto* s1 = Find("Shelf1");
    auto* s2 = Find("Shelf2");
    ASSERT_TRUE(s1 && s2);
    // The slot is the first child in both shelves; in s2 the added "extra" comes after it.
    auto* s1Slot = &s1->GetTransform().Child(0)->Owner();
    auto* s2Slot = &s2->GetTransform().Child(0)->Owner();
    // The override names a part of another instance by its full path, "s2/tpl.shelf.probe", and
    // replaces the template's own buddy.
    EXPECT_EQ(s1->GetComponent<Probe>()->buddy.Get(), s2->GetComponent<Probe>());
    EXPECT_EQ(s1->GetComponent<Probe>()->target.Get(), s1Slot);
    // "tpl.shelf" inside the template means the root of the copy, here s1 itself.
    EXPECT_EQ(s1Slot->GetComponent<Probe>()->target.Get(), s1);
    // The override wrote plain "tpl.shelf.slot", without a prefix, and it still means the slot of
    // s2.
    EXPECT_EQ(s2Slot->GetComponent<Probe>()->target.Get(), s2Slot);
    EXPECT_EQ(Find("Extra")->GetComponent<Probe>()->target.Get(), s1Slot);
    // Assets are not copied with an instance: the reference leads to the one Config in the
    // database.
    EXPECT_EQ(s1->GetComponent<Probe>()->config.Get(), db().Find<Config>("cfg"));
    // The template is left as it was.
    auto* shelf = db().Find<engine::SceneObject>("tpl.shelf");
    // The template still has its own 2, although s1 overrides speed with 5.
    EXPECT_FLOAT_EQ(shelf->GetComponent<Probe>()->speed, 2.f);
    EXPECT_FALSE(shelf->IsLive());
}

TEST_F(TemplateInstanceTest, TemplatesInstanceOtherTemplatesAndTheirPartsKeepTheirNames) {
    // The aisle's probe reaches into a nested instance with a path relative to the template:
    // "aisle.right/tpl.shelf.probe".
    content.Write("templates/Aisle.json", R"({"id": "tpl.aisle", "name": "Aisle",
      "components": [{"type": "Test.Probe", "id": "tpl.aisle.probe", "fields": {"buddy": "aisle.right/tpl.shelf.probe"}}],
      "children": [{"template": "tpl.shelf", "id": "aisle.left", "name": "Left"},
                   {"template": "tpl.shelf", "id": "aisle.right", "name": "Right",
                    "overrides": {"Test.Probe": {"speed": 8}}}]})");
    // A variant: a template whose root is an instance of another.
    content.Write("templates/BigAisle.json", R"({"template": "tpl.aisle", "id": "tpl.bigAisle", "name": "BigAisle",
      "overrides": {"aisle.left/tpl.shelf.probe": {"speed": 6}}})");
    // The instance has no name of its own and so takes the template's, which is why the lookup
    // below asks for "BigAisle". The watcher's path has one step for each nested instance: a1,
    // then aisle.right, then the part.
    content.Write("scenes/Instanced.json", R"({"objects": [
      {"template": "tpl.bigAisle", "id": "a1"},
      {"name": "Watcher", "components": [{"type": "Test.Probe", "fields": {"buddy": "a1/aisle.right/tpl.shelf.probe"}}]}]})");
    ASSERT_TRUE(db().LoadContent(content.Root())) << Lines(log);
    Load("Instanced");

    auto* aisle = Find("BigAisle");
    ASSERT_NE(aisle, nullptr);
    auto* left = &aisle->GetTransform().Child(0)->Owner();
    auto* right = &aisle->GetTransform().Child(1)->Owner();
    EXPECT_EQ(left->Name(), "Left");
    // The shelf's 2 is replaced by the variant's 6, an override that reaches through the aisle
    // into its left shelf.
    EXPECT_FLOAT_EQ(left->GetComponent<Probe>()->speed, 6.f);
    // This 8 comes from the aisle's own override and survives the variant, which changes the left
    // shelf alone.
    EXPECT_FLOAT_EQ(right->GetComponent<Probe>()->speed, 8.f);
    EXPECT_EQ(aisle->GetComponent<Probe>()->buddy.Get(), right->GetComponent<Probe>());
    EXPECT_EQ(Find("Watcher")->GetComponent<Probe>()->buddy.Get(), right->GetComponent<Probe>());
    // The variant adds no step to the path. Its root becomes a1, so the id is "a1/aisle.right"
    // with no "tpl.bigAisle" in between.
    EXPECT_EQ(right->ContentId(), "a1/aisle.right");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << Lines(log);
}

TEST_F(TemplateInstanceTest, ATemplateThatWouldContainItselfIsReportedAndNotFollowed) {
    // A holds B and B holds A, a loop through two files; Self.json closes one within a single
    // file.
    content.Write("templates/A.json", R"({"id": "tpl.a", "children": [{"template": "tpl.b", "id": "a.b"}]})");
    content.Write("templates/B.json", R"({"id": "tpl.b", "children": [{"template": "tpl.a", "id": "b.a"}]})");
    content.Write("templates/Self.json", R"({"id": "tpl.self", "children": [{"template": "tpl.self"}]})");
    content.Write("scenes/Instanced.json", R"({"objects": [{"template": "tpl.a", "name": "A"}]})");
    auto problems = engine::CheckContent(content.Root());
    std::vector<std::string> lines;
    for (auto& p : problems) lines.push_back(p.Text());
    // The whole list is compared, so each loop must be reported once, at the instance that closes
    // it. Starting from A, that is B's child, and A's own instance of B is not reported.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "templates/B.json: /children/0/template: template 'tpl.a' contains itself through this instance",
                  "templates/Self.json: /children/0/template: template 'tpl.self' contains itself through this "
                  "instance"}));

    // The rest still loads: A holds one B, which holds an empty object where the loop was cut.
    db().LoadContent(content.Root());
    Load("Instanced");
    auto* a = Find("A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->GetTransform().ChildCount(), 1u);
    auto& b = a->GetTransform().Child(0)->Owner();
    ASSERT_EQ(b.GetTransform().ChildCount(), 1u);
    // The refused instance keeps its place as a childless object, so B still has one child.
    EXPECT_EQ(b.GetTransform().Child(0)->ChildCount(), 0u);

    // A template added at run time cannot name itself either.
    EXPECT_NE(db().AddTemplateDocument(R"({"id": "tpl.late", "children": [{"template": "tpl.late"}]})", "late.json"),
              nullptr);
    // The added template is returned despite the error, and the message uses the name passed with
    // the document where a file's path would stand.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "late.json: /children/0/template: template 'tpl.late' contains itself through this instance"));
}

TEST_F(TemplateInstanceTest, AnInstanceThatWouldCopyTooManyObjectsIsReportedAndLoadsEmpty) {
    // Each level holds two instances of the one below: level n has 2^(n+1) - 1 objects.
    content.Write("templates/L0.json", R"({"id": "l0"})");
    // Level 0 is one object and each further level is 1 + 2 times the one below: 1, 3, 7, 15.
    // Level 22 in full would be 8388607 objects, far too many to build by accident.
    for (int level = 1; level <= 22; ++level) {
        const std::string below = "l" + std::to_string(level - 1);
        content.Write("templates/L" + std::to_string(level) + ".json", R"({"id": "l)" + std::to_string(level) +
                                                                           R"(", "children": [{"template": ")" + below +
                                                                           R"("}, {"template": ")" + below + R"("}]})");
    }
    content.Write("scenes/Instanced.json", R"({"objects": [{"template": "l22", "name": "Top"}]})");
    const size_t limit = engine::content::ObjectTreeBuilder::kMaxInstanceObjects;
    std::vector<std::string> tooBig;
    // Keeps the problems about size, so others in this content do not affect the comparison.
    for (auto& p : engine::CheckContent(content.Root()))
        if (p.reason.find("one instance may copy") != std::string::npos) tooBig.push_back(p.Text());
    // Level 13 is the first past the limit: both its instances in level 14 are refused, and nothing above
    // grows past it again.
    ASSERT_GT((1u << 14) - 1, limit);
    // Level 12 has 8191 objects and still fits, while level 13 has 16383 and does not. If the
    // limit changes, these two checks fail first and show that the levels and numbers expected
    // below must change too.
    ASSERT_LE((1u << 13) - 1, limit);
    // With each refused instance counted as one empty object, level 14 comes to 3 objects and
    // level 22 to 1023, so no higher level is reported.
    EXPECT_EQ(tooBig, (std::vector<std::string>{
                          "templates/L14.json: /children/0/template: template 'l13' expands to 16383 objects, "
                          "more than the 10000 one instance may copy",
                          "templates/L14.json: /children/1/template: template 'l13' expands to 16383 objects, "
                          "more than the 10000 one instance may copy"}));

    // The problems make LoadContent return false, but the scene can still be loaded afterwards.
    ASSERT_FALSE(db().LoadContent(content.Root()));
    Load("Instanced");
    size_t objects = 0;
    rt().FindScene("Instanced")->ForEachObject([&objects](engine::SceneObject&) { ++objects; });
    // A loose bound: it allows for the objects around the refused instances, yet full expansion
    // would exceed it hundreds of times over.
    EXPECT_LE(objects, 2 * limit);
}

}  // namespace
