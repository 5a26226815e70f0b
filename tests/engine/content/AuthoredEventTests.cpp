// Authored event lists: calls resolved at load against the registry, run with their constant arguments
// or the raised one before code listeners, copied with reference remapping, written back, and safe with destroyed
// targets.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"

using namespace contenttest;

namespace {

// Loads a scene whose button carries authored calls and checks what reaches the targets when its
// events are raised. The loader turns each entry into a call bound to a target and a registered
// method; raising the event runs those calls in order and then the listeners added from code.
// Probes log the calls they get as text, and the config asset counts its pings, so the tests
// compare those records. This shared scene calls into another object, into an asset, and into a
// child declared further down in the same text.
const char* kButtons = R"({"objects": [
  {"id": "target", "name": "Target", "components": [{"type": "Test.Probe", "id": "target.probe"}]},
  {"id": "button", "name": "Button", "components": [{"type": "Test.Button", "id": "button.c", "fields": {
     "onClick": [
       {"target": "target.probe", "method": "Play", "argument": 3},
       {"target": "target.probe", "method": "SetFlag", "argument": true},
       {"target": "target.probe", "method": "Say", "argument": "hi"},
       {"target": "target.probe", "method": "Scale", "argument": 2},
       {"target": "target.probe", "method": "Take", "argument": "cfg.one"},
       {"target": "target.probe", "method": "Play"},
       {"target": "cfg.one", "method": "Ping"},
       {"target": "button.local", "method": "Ping"}],
     "onValue": [{"target": "target.probe", "method": "Ping"}]}}],
   "children": [{"id": "local", "name": "Local", "components": [{"type": "Test.Probe", "id": "button.local"}]}]}
]})";

// Starts each test with the shared scene and its one asset loaded.
class AuthoredEventTest : public engine::testing::RuntimeTest {
protected:
    AuthoredEventTest() {
        auto& db = rt().Service<engine::AssetDatabase>();
        // Must come before the scene: the button refers to cfg.one, and calls are resolved while
        // the scene loads.
        db.AddAssetDocument(R"({"id": "cfg.one", "type": "Test.Config", "name": "One"})", "assets/one.json");
        scene = rt().Service<engine::SceneLoader>().LoadSceneText(kButtons, "Buttons", engine::LoadMode::Single);
        config = db.Find<Config>("cfg.one");
    }
    // The named object must exist, as the result of the lookup is used straight away.
    Probe* ProbeOf(const std::string& name) { return rt().FindObjectByName(name)->GetComponent<Probe>(); }
    Button* TheButton() { return rt().FindObjectByName("Button")->GetComponent<Button>(); }
    engine::Scene* scene = nullptr;
    Config* config = nullptr;
};

TEST_F(AuthoredEventTest, CallsRunInOrderWithTheirArgumentsThenListeners) {
    ASSERT_NE(scene, nullptr);
    // An unresolved call would be logged as an error and dropped, so later checks would fail for
    // the wrong reason.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 0u);
    auto* button = TheButton();
    ASSERT_EQ(button->onClick.Calls().size(), 8u);
    auto* target = ProbeOf("Target");
    std::vector<std::string> listenerSaw;
    // Takes a copy of the target's log at the moment the listener runs, which shows what had
    // happened by then.
    Keep(button->onClick.AddListener([&] { listenerSaw = target->calls; }));

    button->onClick.Invoke();
    // Six of the eight calls go to this probe; the other two go to the asset and to Local. The
    // second Play has no argument and is read as 0.
    std::vector<std::string> expected = {"Play 3", "SetFlag true", "Say hi", "Scale 2.000000", "Take One", "Play 0"};
    EXPECT_EQ(target->calls, expected);
    EXPECT_EQ(config->pings, 1);
    EXPECT_EQ(ProbeOf("Local")->calls, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(listenerSaw, expected);  // the listener ran after every authored call

    // An event with arguments: authored calls use their constants; listeners get the value.
    int got = 0;
    Keep(button->onValue.AddListener([&](int v) { got = v; }));
    button->onValue.Invoke(41);
    EXPECT_EQ(got, 41);
    // Ping takes no argument, so the raised 41 reaches the listener alone.
    EXPECT_EQ(target->calls.back(), "Ping");
}

TEST_F(AuthoredEventTest, ForwardingCallsFromCodeReceiveTheRaisedValueAndAreCopied) {
    auto* target = ProbeOf("Target");
    auto* button = TheButton();
    // The method's parameter must fit the type the event raises. A mismatch is refused with false
    // when the call is added, not when the event runs.
    ASSERT_TRUE(button->onRatio.AddForwardingCall(target, "Scale"));
    ASSERT_TRUE(button->onConfig.AddForwardingCall(target, "Take"));
    EXPECT_FALSE(button->onConfig.AddForwardingCall(target, "Play"));  // takes an integer
    EXPECT_FALSE(button->onClick.AddForwardingCall(target, "Scale"));  // nothing is raised
    float seen = 0.f;
    Keep(button->onRatio.AddListener([&](float v) { seen = v; }));
    button->onRatio.Invoke(0.25f);
    button->onConfig.Invoke(config);
    // A raised null is passed on to the method and does not cause the call to be skipped.
    button->onConfig.Invoke(nullptr);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Scale 0.250000", "Take One", "Take none"}));
    EXPECT_FLOAT_EQ(seen, 0.25f);

    // Copies keep forwarding, and the list writes back as authored.
    auto* copy = rt().Instantiate(button->Owner());
    // The target lies outside the copied button, so original and copy both log to it. Clear it to
    // see the copy's call alone.
    target->calls.clear();
    copy->GetComponent<Button>()->onRatio.Invoke(0.75f);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Scale 0.750000"}));
    auto written = engine::TypeRegistry::Of(*button)->WriteFields(*button)["onRatio"];
    // A forwarding call is written with the forward flag and without an argument.
    EXPECT_EQ(written, engine::Json::parse(R"([{"target": "target.probe", "method": "Scale", "forward": true}])"));
}

TEST_F(AuthoredEventTest, AuthoredForwardingCallsGetTheSliderValueAndTheRaisedAsset) {
    // Loaded additively, so the fixture's scene and asset stay in place.
    auto* s = rt().Service<engine::SceneLoader>().LoadSceneText(R"({"objects": [
      {"id": "t2", "name": "Target2", "components": [{"type": "Test.Probe", "id": "t2.probe"}]},
      {"id": "fwd", "name": "Forwarder", "components": [{"type": "Test.Button", "fields": {
         "onRatio": [{"target": "t2.probe", "method": "Scale", "forward": true},
                     {"target": "t2.probe", "method": "Scale", "argument": 0.5}],
         "onValue": [{"target": "t2.probe", "method": "Play", "forward": true}],
         "onConfig": [{"target": "t2.probe", "method": "Take", "forward": true}]}}]}]})",
                                                                "Forward", engine::LoadMode::Additive);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    auto* button = rt().FindObjectByName("Forwarder")->GetComponent<Button>();
    // Both calls run Scale: the first with the raised 0.25, the second with its own constant 0.5.
    button->onRatio.Invoke(0.25f);
    button->onValue.Invoke(41);
    button->onConfig.Invoke(config);
    EXPECT_EQ(ProbeOf("Target2")->calls,
              (std::vector<std::string>{"Scale 0.250000", "Scale 0.500000", "Play 41", "Take One"}));
}

TEST_F(AuthoredEventTest, ADestroyedTargetIsSkippedAndListenersCanBeRemoved) {
    auto* button = TheButton();
    auto* target = ProbeOf("Target");
    rt().DestroyImmediate(&target->Owner());
    rt().Step(0.016);
    int listener = 0;
    auto token = button->onClick.AddListener([&] { ++listener; });
    button->onClick.Invoke();
    // The calls to the destroyed probe are skipped, while the one to the asset later in the list
    // still runs.
    EXPECT_EQ(config->pings, 1);
    EXPECT_EQ(listener, 1);
    // The token identifies this one listener, and the authored calls stay: the asset is pinged a
    // second time below.
    button->onClick.RemoveListener(token);
    button->onClick.Invoke();
    EXPECT_EQ(listener, 1);
    EXPECT_EQ(config->pings, 2);
}

TEST_F(AuthoredEventTest, InstantiateRemapsTargetsInsideTheCopy) {
    auto* original = &TheButton()->Owner();
    auto* copy = rt().Instantiate(*original);
    auto* copyButton = copy->GetComponent<Button>();
    // Reached through the copy's own hierarchy, because a lookup by name could return the original
    // child.
    auto* copyLocal = copy->GetTransform().Child(0)->Owner().GetComponent<Probe>();
    copyButton->onClick.Invoke();
    EXPECT_EQ(copyLocal->calls, (std::vector<std::string>{"Ping"}));  // the copy's own child
    EXPECT_TRUE(ProbeOf("Local")->calls.empty());
    // References to objects inside the copied tree are redirected to their copies, and those to
    // objects outside it are kept.
    EXPECT_EQ(ProbeOf("Target")->calls.size(), 6u);  // outside the copy: the same target
    // Code listeners belong to the instance; they are not copied.
    EXPECT_EQ(copyButton->onClick.ListenerCount(), 0u);
}

TEST_F(AuthoredEventTest, WritesBackAsAuthored) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("Test.Button");
    ASSERT_NE(type, nullptr);
    engine::Json written = type->WriteFields(*TheButton());
    // The second object's first component is the button, so these are the fields as they were
    // typed above.
    engine::Json authored = engine::Json::parse(kButtons)["objects"][1]["components"][0]["fields"];
    // A call authored without its argument is written with the default it was read as.
    authored["onClick"][5]["argument"] = 0;
    authored["onClick"][3]["argument"] = 2.0;
    // Events that the scene does not mention are written as empty lists.
    for (auto* unauthored : {"onRatio", "onConfig", "onOther", "onPair"}) authored[unauthored] = engine::Json::array();
    EXPECT_EQ(written, authored);
}

TEST_F(AuthoredEventTest, BadCallsAreLoadErrorsAndAreSkipped) {
    // Calls 0 to 7 hold one mistake each and call 8 is right, so each error can be matched by its
    // index. Call 6 passes 4294967296, which is 2 to the power of 32 and does not fit a 32-bit
    // integer.
    const char* bad = R"({"objects": [
      {"id": "t", "components": [{"type": "Test.Probe", "id": "t.probe"}]},
      {"name": "Bad", "components": [{"type": "Test.Button", "fields": {"onClick": [
        {"target": "t.probe", "method": "Dance"},
        {"target": "t.probe", "method": "Play", "argument": "three"},
        {"target": "t.probe", "method": "Ping", "argument": 1},
        {"target": "gone", "method": "Ping"},
        {"method": "Ping"},
        {"target": "t.probe", "method": "Ping", "extra": 1},
        {"target": "t.probe", "method": "Play", "argument": 4294967296},
        {"target": "t.probe", "method": "Take", "argument": "nope"},
        {"target": "t.probe", "method": "Ping"}]}}]}]})";
    auto* s =
        rt().Service<engine::SceneLoader>().LoadSceneText(bad, "Bad", engine::LoadMode::Additive, "scenes/Bad.json");
    // Bad calls do not stop the scene from loading.
    ASSERT_NE(s, nullptr);
    // The file name is followed by the JSON path to the list; each check adds the call's index
    // and, where one key is at fault, that key.
    const std::string base = "scenes/Bad.json: /objects/1/components/0/fields/onClick/";
    EXPECT_TRUE(log.Contains(base + "0/method: unknown method 'Dance' on 'Test.Probe'"));
    EXPECT_TRUE(log.Contains(base + "1/argument: expected an integer argument"));
    EXPECT_TRUE(log.Contains(base + "2/argument: the method takes no argument"));
    EXPECT_TRUE(log.Contains(base + "3/target: dangling reference 'gone'"));
    EXPECT_TRUE(log.Contains(base + "4: a call needs a \"target\" id"));
    // An unknown key costs the whole call, even though its target and method are valid.
    EXPECT_TRUE(log.Contains(base + "5/extra: unknown key 'extra'"));
    EXPECT_TRUE(log.Contains(base + "6/argument: integer argument out of range"));
    EXPECT_TRUE(log.Contains(base + "7/argument: dangling reference 'nope'"));
    auto* button = rt().FindObjectByName("Bad")->GetComponent<Button>();
    ASSERT_EQ(button->onClick.Calls().size(), 1u);  // only the sound call is kept
    button->onClick.Invoke();
    // The object has no name of its own and is found by its id.
    EXPECT_EQ(rt().FindObjectByName("t")->GetComponent<Probe>()->calls, (std::vector<std::string>{"Ping"}));
}

TEST_F(AuthoredEventTest, CallsAddedFromCodeAreCheckedAgainstTheRegistry) {
    // A free-standing event, not a field of a component, so nothing here goes through the loader.
    engine::AuthoredEvent<> e;
    auto* target = ProbeOf("Target");
    // Play takes a 32-bit integer, so the constant is given in exactly that type.
    EXPECT_TRUE(e.AddCall(target, "Play", int32_t{9}));
    EXPECT_FALSE(e.AddCall(target, "Nope"));
    EXPECT_FALSE(e.AddCall(nullptr, "Play"));
    e.Invoke();
    // The refused calls left nothing behind, so only the accepted one runs.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Play 9"}));
}

}  // namespace
