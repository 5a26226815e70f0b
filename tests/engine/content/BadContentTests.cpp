// Broken content: each problem is one line naming the file, the JSON pointer and the reason, and the
// loader skips only what it cannot load.
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/SceneLoader.h"
#include "engine/testing/Testing.h"

using namespace contenttest;

namespace {

// One row of the table that drives BadContentTest. The test writes the text into an otherwise
// sound content folder and demands exactly one problem, so a row must hold a single mistake: two
// mistakes, or one that sets off a second report, fail the count before the wording is compared.
struct BrokenCase {
    // Goes into the failure messages and, once the naming function below the test has replaced
    // spaces and punctuation, becomes part of the test's name. Two rows whose names differ only in
    // punctuation would end up with the same test name, which GoogleTest does not accept.
    const char* name;
    // Relative to the content root. It may repeat a path the test has already written, as the rows
    // for scenes/S.json and scenes.json do, and then the row's text must be the one that is
    // checked.
    const char* file;
    const char* text;
    // File, pointer and reason, joined by a colon and a space. The pointer leads to the exact
    // spot, so a misspelt key inside fields gives /fields/valeu, and a mistake in the document as
    // a whole gives a lone slash.
    const char* expected;  // the whole problem line
};

// Rows may lean on the sound content around them: ok.asset is an id already taken, and ok.tpl is a
// template with one Test.Probe. A file that holds a list puts the index first, as in
// /0/fields/value, while a single asset starts at /fields. Keys are escaped as JSON pointers
// require, ~ as ~0 and / as ~1, so a/b~c reads a~1b~0c. The range rows go past a limit: 4294967297
// is 2^32 + 1 and would wrap to 1 in 32 bits, and 1e39 exceeds the largest float, about 3.4e38.
const BrokenCase kCases[] = {
    {"malformed JSON", "assets/bad.json", R"({"id": "a", )",
     "assets/bad.json: /: malformed JSON: parse error at line 1, column 13: syntax error while parsing object key - "
     "unexpected end of input; expected string literal"},
    {"unknown asset type", "assets/t.json", R"({"id": "a", "type": "Nope.Type"})",
     "assets/t.json: /type: unknown type 'Nope.Type'"},
    {"component type as asset", "assets/t.json", R"({"id": "a", "type": "Test.Probe"})",
     "assets/t.json: /type: 'Test.Probe' is not a data asset type"},
    {"unknown field", "assets/f.json", R"({"id": "a", "type": "Test.Config", "fields": {"valeu": 1}})",
     "assets/f.json: /fields/valeu: unknown field 'valeu'"},
    {"wrong field kind", "assets/f.json", R"([{"id": "a", "type": "Test.Config", "fields": {"value": "one"}}])",
     "assets/f.json: /0/fields/value: expected an integer"},
    {"wrong kind in a list", "assets/f.json", R"({"id": "a", "type": "Test.Config", "fields": {"levels": [1, true]}})",
     "assets/f.json: /fields/levels/1: expected an integer"},
    {"wrong kind in a record", "assets/f.json",
     R"({"id": "a", "type": "Test.Config", "fields": {"range": {"min": "x"}}})",
     "assets/f.json: /fields/range/min: expected a number"},
    {"dangling asset reference", "assets/f.json",
     R"({"id": "a", "type": "Test.Config", "fields": {"next": "missing"}})",
     "assets/f.json: /fields/next: dangling reference 'missing'"},
    {"reference of the wrong type", "assets/f.json",
     R"([{"id": "a", "type": "Test.Config", "fields": {"next": "o"}}, {"id": "o", "type": "Test.OtherAsset"}])",
     "assets/f.json: /0/fields/next: reference 'o' is not of the field's type"},
    {"duplicate asset id", "assets/d.json",
     R"([{"id": "a", "type": "Test.Config"}, {"id": "a", "type": "Test.Config"}])",
     "assets/d.json: /1/id: duplicate id 'a'"},
    {"asset without id", "assets/d.json", R"({"type": "Test.Config"})",
     "assets/d.json: /id: an asset needs a non-empty \"id\""},
    {"unknown asset key", "assets/d.json", R"({"id": "a", "type": "Test.Config", "feilds": {}})",
     "assets/d.json: /feilds: unknown key 'feilds'"},
    {"not an asset", "assets/d.json", R"(42)",
     "assets/d.json: /: expected an asset {\"id\", \"type\", \"name\", \"fields\"} or a list of assets"},
    {"file outside the content folders", "misc/x.json", R"({})",
     "misc/x.json: /: not a content location: files go under assets/, resources/, templates/ or scenes/"},
    {"template without id", "templates/t.json", R"({"name": "T"})",
     "templates/t.json: /id: a template needs a non-empty \"id\""},
    {"template referring into nowhere", "templates/t.json",
     R"({"id": "t", "components": [{"type": "Test.Probe", "fields": {"target": "scene.object"}}]})",
     "templates/t.json: /components/0/fields/target: dangling reference 'scene.object'"},
    {"duplicate id across files", "templates/t.json", R"({"id": "ok.asset"})",
     "templates/t.json: /id: duplicate id 'ok.asset'"},
    {"unknown component type", "scenes/S.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
     "scenes/S.json: /objects/0/components/0/type: unknown type 'Nope'"},
    {"asset type as component", "scenes/S.json", R"({"objects": [{"components": [{"type": "Test.Config"}]}]})",
     "scenes/S.json: /objects/0/components/0/type: 'Test.Config' is not a component type"},
    {"enabled on a plain component", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Marker", "enabled": false}]}]})",
     "scenes/S.json: /objects/0/components/0/enabled: 'Test.Marker' has no enabled flag"},
    {"wrong kind of enum", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "fields": {"mode": "Fly"}}]}]})",
     "scenes/S.json: /objects/0/components/0/fields/mode: unknown enum value 'Fly'"},
    {"bad vector", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "fields": {"offset": [1, 2]}}]}]})",
     "scenes/S.json: /objects/0/components/0/fields/offset: expected an array of 3 numbers"},
    {"bad rotation", "scenes/S.json", R"({"objects": [{"transform": {"rotation": [1, 2]}}]})",
     "scenes/S.json: /objects/0/transform/rotation: expected Euler angles [x, y, z] or [x, y, z, w]"},
    {"unknown transform key", "scenes/S.json", R"({"objects": [{"transform": {"positon": [0, 0, 0]}}]})",
     "scenes/S.json: /objects/0/transform/positon: unknown key 'positon'"},
    {"layer out of range", "scenes/S.json", R"({"objects": [{"layer": 32}]})",
     "scenes/S.json: /objects/0/layer: expected a layer number from 0 to 31"},
    {"children not a list", "scenes/S.json", R"({"objects": [{"children": {"name": "x"}}]})",
     "scenes/S.json: /objects/0/children: expected a list of objects"},
    {"object not an object", "scenes/S.json", R"({"objects": [{"children": [7]}]})",
     "scenes/S.json: /objects/0/children/0: expected an object"},
    {"unknown object key", "scenes/S.json", R"({"objects": [{"compnents": []}]})",
     "scenes/S.json: /objects/0/compnents: unknown key 'compnents'"},
    {"duplicate id in a scene", "scenes/S.json",
     R"({"objects": [{"id": "x"}, {"id": "y", "children": [{"id": "x"}]}]})",
     "scenes/S.json: /objects/1/children/0/id: duplicate id 'x'"},
    {"scene id taken by an asset", "scenes/S.json", R"({"objects": [{"id": "ok.asset"}]})",
     "scenes/S.json: /objects/0/id: duplicate id 'ok.asset'"},
    {"dangling scene reference", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "fields": {"buddy": "nobody"}}]}]})",
     "scenes/S.json: /objects/0/components/0/fields/buddy: dangling reference 'nobody'"},
    {"instance of a missing template", "scenes/S.json", R"({"objects": [{"template": "tpl.none"}]})",
     "scenes/S.json: /objects/0/template: unknown template 'tpl.none'"},
    {"instance of what is not a template", "scenes/S.json", R"({"objects": [{"template": "ok.asset"}]})",
     "scenes/S.json: /objects/0/template: 'ok.asset' is not a template"},
    {"override of an unknown field", "scenes/S.json",
     R"({"objects": [{"template": "ok.tpl", "overrides": {"Test.Probe": {"sped": 1}}}]})",
     "scenes/S.json: /objects/0/overrides/Test.Probe/sped: unknown field 'sped'"},
    {"override of a component the template lacks", "scenes/S.json",
     R"({"objects": [{"template": "ok.tpl", "overrides": {"Test.Marker": {"note": "x"}}}]})",
     "scenes/S.json: /objects/0/overrides/Test.Marker: template 'ok.tpl' has no component 'Test.Marker'"},
    {"override of a component the instance adds", "scenes/S.json",
     R"({"objects": [{"template": "ok.tpl", "components": [{"type": "Test.Marker"}],
                      "overrides": {"Test.Marker": {"note": "x"}}}]})",
     "scenes/S.json: /objects/0/overrides/Test.Marker: template 'ok.tpl' has no component 'Test.Marker'"},
    {"template that instances itself", "templates/t.json", R"({"id": "t", "children": [{"template": "t"}]})",
     "templates/t.json: /children/0/template: template 't' contains itself through this instance"},
    {"forwarding to a method of another argument kind", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "id": "p"}, {"type": "Test.Button", "fields": {
         "onRatio": [{"target": "p", "method": "Play", "forward": true}]}}]}]})",
     "scenes/S.json: /objects/0/components/1/fields/onRatio/0/method: method 'Play' takes an integer but the event "
     "raises a float"},
    {"forwarding an object of another type", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "id": "p"}, {"type": "Test.Button", "fields": {
         "onOther": [{"target": "p", "method": "Take", "forward": true}]}}]}]})",
     "scenes/S.json: /objects/0/components/1/fields/onOther/0/method: method 'Take' takes 'Test.Config' but the "
     "event raises 'Test.OtherAsset'"},
    {"forwarding from an event that raises nothing", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "id": "p"}, {"type": "Test.Button", "fields": {
         "onClick": [{"target": "p", "method": "Ping", "forward": true}]}}]}]})",
     "scenes/S.json: /objects/0/components/1/fields/onClick/0/method: the event raises no argument to forward"},
    {"forwarding from an event that raises two", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "id": "p"}, {"type": "Test.Button", "fields": {
         "onPair": [{"target": "p", "method": "Play", "forward": true}]}}]}]})",
     "scenes/S.json: /objects/0/components/1/fields/onPair/0/method: the event raises 2 arguments and only one can "
     "be forwarded"},
    {"forwarding with a constant", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "id": "p"}, {"type": "Test.Button", "fields": {
         "onValue": [{"target": "p", "method": "Play", "forward": true, "argument": 2}]}}]}]})",
     "scenes/S.json: /objects/0/components/1/fields/onValue/0/forward: a call forwards the raised argument or has a "
     "constant one, not both"},
    {"unknown scene key", "scenes/S.json", R"({"objects": [], "name": "S"})",
     "scenes/S.json: /name: unknown key 'name'"},
    {"scene without objects", "scenes/S.json", R"({})", "scenes/S.json: /objects: a scene needs a list of \"objects\""},
    {"missing scene of the build list", "scenes.json", R"({"scenes": ["S", "Missing"]})",
     "scenes.json: /scenes/1: scene file 'scenes/Missing.json' is missing"},
    {"scene name that is a path", "scenes.json", R"({"scenes": ["S", "../../etc/passwd"]})",
     "scenes.json: /scenes/1: '../../etc/passwd' cannot be a scene file name"},
    {"scene listed twice", "scenes.json", R"({"scenes": ["S", "S"]})",
     "scenes.json: /scenes/1: scene 'S' is listed twice"},
    {"field name to escape", "assets/f.json", R"([{"id": "a", "type": "Test.Config", "fields": {"a/b~c": 1}}])",
     "assets/f.json: /0/fields/a~1b~0c: unknown field 'a/b~c'"},
    {"float past the float range", "assets/f.json",
     R"({"id": "a", "type": "Test.Config", "fields": {"range": {"max": 1e39}}})",
     "assets/f.json: /fields/range/max: number out of the float range"},
    {"integer past the unsigned range", "assets/f.json",
     R"({"id": "a", "type": "Test.Config", "fields": {"value": 18446744073709551615}})",
     "assets/f.json: /fields/value: integer out of range"},
    {"enum number that names no value", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "fields": {"mode": 999}}]}]})",
     "scenes/S.json: /objects/0/components/0/fields/mode: unknown enum value 999"},
    {"integer vector component that would wrap", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "fields": {"cell": [4294967297, 0]}}]}]})",
     "scenes/S.json: /objects/0/components/0/fields/cell: integer out of range"},
    {"negative colour component", "scenes/S.json",
     R"({"objects": [{"components": [{"type": "Test.Probe", "fields": {"tint": [1, -0.5, 0]}}]}]})",
     "scenes/S.json: /objects/0/components/0/fields/tint: colour components cannot be negative"},
    {"empty build list", "scenes.json", R"({"scenes": []})", "scenes.json: /scenes: the build list names no scene"},
    {"build list of the wrong shape", "scenes.json", R"(["S"])",
     "scenes.json: /: expected {\"scenes\": [scene names in build order]}"},
};

// The runtime, the log and the data folder come from RuntimeTest, so the parameter is added
// through WithParamInterface instead of TestWithParam, which would bring in a second test base.
// GoogleTest builds a new fixture for each row, so no row sees the assets or log lines of another.
class BadContentTest : public engine::testing::RuntimeTest, public ::testing::WithParamInterface<BrokenCase> {};

// Runs the same folder through two paths: first CheckContent, for the exact wording and the number
// of problems, then a real load into the fixture's runtime, to see that one broken file does not
// take its sound neighbours down with it.
TEST_P(BadContentTest, IsOneLineNamingFilePointerAndReason) {
    const BrokenCase& c = GetParam();
    ContentFolder content(data.Path() / "content");
    // Sound content around the broken file still loads.
    content.BuildList({"S"});
    content.Write("scenes/S.json", R"({"objects": [{"name": "Fine"}]})");
    // No row writes to this path, so the asset must be found after the real load whatever the row
    // breaks. Its id is also the one that the duplicate-id rows try to claim again.
    content.Write("assets/ok.json", R"({"id": "ok.asset", "type": "Test.Config", "fields": {"value": 4}})");
    // The template has a Test.Probe and no Test.Marker. The override rows depend on both facts:
    // the misspelt field must fail on a component that exists, and the Test.Marker overrides on
    // one that the template lacks.
    content.Write("templates/ok.json", R"({"id": "ok.tpl", "components": [{"type": "Test.Probe"}]})");
    // Has to be the last write. A row for scenes/S.json or scenes.json replaces the sound file of
    // that name, and in the other order the sound text would win and no problem would be found.
    content.Write(c.file, c.text);

    auto problems = engine::CheckContent(content.Root());
    // Fatal, because the lines below read problems[0]. The count matters as much as the text: one
    // mistake must not cascade into follow-up reports. On failure the message shows the first and
    // the last problem, or says that there was none.
    ASSERT_EQ(problems.size(), 1u) << c.name << ": "
                                   << (problems.empty() ? "no problem"
                                                        : problems[0].Text() + " / " + problems.back().Text());
    EXPECT_EQ(problems[0].Text(), c.expected) << c.name;
    // The problems are returned and also logged as errors, with the same text in both places.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expected)) << c.name;

    // Loading for real reports the same way and keeps what is sound.
    auto& db = rt().Service<engine::AssetDatabase>();
    db.LoadContent(content.Root());
    // Fatal because the next line dereferences the result. In the row where a template claims the
    // id ok.asset, this also shows that the asset keeps the id and can still be looked up by its
    // own type.
    ASSERT_NE(db.Find<Config>("ok.asset"), nullptr) << c.name;
    EXPECT_EQ(db.Find<Config>("ok.asset")->value, 4);
    // The handle can be null: a request for a scene that is not in the build list is refused, and
    // some rows break the build list itself. That is why the check below tests the handle before
    // using it.
    auto handle = rt().Service<engine::SceneLoader>().LoadScene("S");
    // A scene load completes at the end of a frame, so the handle has no outcome before this step.
    rt().Step(0.016);
    // Whether the scene loads depends on what the row broke, so neither outcome is demanded. A
    // load that claims success must have a scene to show for it.
    if (handle && handle->Succeeded()) {
        EXPECT_NE(handle->GetScene(), nullptr);
    }
}

// Makes one test per row, named after it. GoogleTest allows only letters, digits and underscores
// here, so "file outside the content folders" becomes file_outside_the_content_folders.
INSTANTIATE_TEST_SUITE_P(Table, BadContentTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // Replaces characters in place, so the length stays the same. The cast matters because isalnum
    // is undefined for negative values, which a plain char can hold.
    for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

class OutOfRangeTest : public engine::testing::RuntimeTest {};

// Puts a bad number into six fields of one component and checks that each is reported and refused
// by itself: the component is still created, and a refused field keeps the value its type gives
// it.
TEST_F(OutOfRangeTest, NumbersOutOfTheirFieldsRangeLeaveTheDefault) {
    ContentFolder content(data.Path() / "content");
    content.BuildList({"S"});
    // Each field has one bad number. In tint, offset and cell it stands beside good ones, which
    // shows whether a vector is taken as a whole: with offset [1, 1e300, 2], storing the 1 before
    // refusing 1e300 would leave a half-written value.
    content.Write("scenes/S.json", R"({"objects": [{"name": "P", "components": [{"type": "Test.Probe", "fields": {
        "speed": 1e39, "mode": 999, "tint": [0.5, 0.5, -1], "offset": [1, 1e300, 2], "cell": [1, 4294967297],
        "points": [[0, 0, 0], [-1e39, 0, 0]]}}]}]})");
    // One problem for each of the six fields, so the first bad field does not stop the reading of
    // the others.
    EXPECT_EQ(engine::CheckContent(content.Root()).size(), 6u);
    // The check has already logged these six lines. Without clearing, the count at the end of the
    // test would take in both passes and come to 12.
    log.Clear();

    rt().Service<engine::AssetDatabase>().LoadContent(content.Root());
    rt().Service<engine::SceneLoader>().LoadScene("S");
    rt().Step(0.016);
    auto* probe = rt().FindFirstObjectOfType<Probe>();
    ASSERT_NE(probe, nullptr);
    // A default-constructed Probe is the yardstick, so the test follows along when a default in
    // the type changes.
    const Probe defaults;
    EXPECT_EQ(probe->speed, defaults.speed);
    EXPECT_EQ(probe->mode, defaults.mode);
    EXPECT_EQ(probe->tint, defaults.tint);
    EXPECT_EQ(probe->offset, defaults.offset);
    EXPECT_EQ(probe->cell, defaults.cell);
    // The bad point does not shorten the list. It keeps its place as a zero vector, so the indices
    // of the points after a bad one would not shift. Fatal because the next line reads element 1.
    ASSERT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->points[1], engine::Vec3(0.f));
    // Counts by the shared start of the line, file and pointer up to the field name, so the six
    // reports of the real load are matched whatever their reasons are.
    EXPECT_EQ(log.CountContaining("scenes/S.json: /objects/0/components/0/fields/"), 6u);
}

// A folder that is not there comes back as an ordinary problem in the list, so a caller needs no
// separate error path for it. With no file to name, the line starts with the folder itself.
TEST(CheckContentTest, AMissingFolderIsAProblem) {
    auto problems = engine::CheckContent("/nonexistent/tillbrook-content");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Text(), "/nonexistent/tillbrook-content: /: the content folder does not exist");
}

}  // namespace

namespace {

// A small sound content folder: a scene with behaviours (one inactive) and an asset.
void WriteSoundContent(const contenttest::ContentFolder& content) {
    content.BuildList({"S"});
    // B is inactive, so the check also has to get through an object that does not wake on load.
    // Both tests below expect an empty problem list, so anything added here must stay free of
    // mistakes.
    content.Write("scenes/S.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Test.Probe"}]},
        {"name": "B", "active": false, "components": [{"type": "Test.Probe"}]}]})");
    content.Write("assets/ok.json", R"({"id": "ok.asset", "type": "Test.Config", "fields": {"value": 4}})");
}

// Supplies a live, current runtime for the check to run beside, in contrast to the plain test at
// the end, which has none.
class CheckInAGameTest : public engine::testing::RuntimeTest {};

// The check runs on a runtime of its own that never becomes the current one: a live game keeps its runtime
// and hears no process-wide quit (its stored settings flush there).
TEST_F(CheckInAGameTest, LeavesTheRunningGameAlone) {
    contenttest::ContentFolder content(data.Path() / "content");
    WriteSoundContent(content);
    // Declared before the subscriptions that capture them by reference, so they are destroyed
    // after them.
    int anyQuits = 0, quits = 0;
    // OnAnyQuit belongs to the class and hears the quit of any runtime, while OnQuit below belongs
    // to the game's own. If the check's private runtime announced its end to the process, this
    // counter would rise while the other stayed at 0.
    auto anyQuit = engine::Runtime::OnAnyQuit.Add([&] { ++anyQuits; });
    auto quit = rt().OnQuit.Add([&] { ++quits; });
    EXPECT_TRUE(engine::CheckContent(content.Root()).empty());
    EXPECT_EQ(anyQuits, 0);
    EXPECT_EQ(quits, 0);
    // Compares addresses: it must be the very same runtime, not an equivalent one put back
    // afterwards.
    EXPECT_EQ(&engine::Runtime::Current(), &rt());
    // One more frame after the check shows that the game still runs and was not marked as quit.
    rt().Step(0.016);
    EXPECT_FALSE(rt().HasQuit());
}

// A plain TEST without the runtime fixture, so it makes its own temporary folder. This is the
// situation of a tool that checks content with no game running.
TEST(CheckContentTest, NeedsNoCurrentRuntime) {
    engine::testing::TempDataFolder data;
    contenttest::ContentFolder content(data.Path() / "content");
    WriteSoundContent(content);
    // The precondition of the test: if a runtime were still current here, the check could lean on
    // it unnoticed and the result would prove nothing.
    ASSERT_EQ(engine::Runtime::CurrentOrNull(), nullptr);
    EXPECT_TRUE(engine::CheckContent(content.Root()).empty());
    // The check must not leave its own runtime behind as the current one either.
    EXPECT_EQ(engine::Runtime::CurrentOrNull(), nullptr);
}

}  // namespace
