// Animators: parameter writes by name and hash, ignored writes, triggers and transitions, clip events that
// call registered methods, the simple clip player, and the tracks both apply.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/ColorTargets.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

// Records the animation events it receives.
class EventReceiver : public Behaviour {
public:
    // One line per call with its argument, in order of arrival, so a test compares order, count
    // and arguments at once.
    std::vector<std::string> calls;
    bool destroyOwnerOnEnd = false;

    void OnStep(int32_t n) { calls.push_back("OnStep " + std::to_string(n)); }
    void OnNamed(std::string text) { calls.push_back("OnNamed " + text); }
    void OnEnd() {
        calls.push_back("OnEnd");
        // Destroys the object from inside its own event. It comes last because this behaviour goes
        // away with its owner, so no member may be used after it.
        if (destroyOwnerOnEnd) Runtime::Current().DestroyImmediate(&Owner());
    }
    static void Describe(Schema<EventReceiver>& s) {
        // Clip events find a method by the text given here; a name that is not listed counts as
        // having no receiver.
        s.Method("OnStep", &EventReceiver::OnStep)
            .Method("OnNamed", &EventReceiver::OnNamed)
            .Method("OnEnd", &EventReceiver::OnEnd);
    }
};

}  // namespace

ENGINE_REGISTER_TYPE(EventReceiver, "Tests.EventReceiver", engine::Behaviour)

namespace {

// Leaves the arguments at their defaults; a test that needs one sets it on the event inside the
// clip.
AnimationEvent Event(float time, std::string method) {
    AnimationEvent e;
    e.time = time;
    e.method = std::move(method);
    return e;
}

class AnimatorTest : public engine::testing::RuntimeTest {
protected:
    // Builds the small state graph that the tests below share: Idle loops, Popped runs once and
    // returns by itself, Opened lasts as long as its bool. Tests count events and frames against
    // these lengths, so a changed length changes their expected numbers.
    AnimatorTest() {
        controller = rt().CreateAsset<AnimatorController>("Visual");
        // The numbers after the type are the float, int and bool defaults; the one that matches
        // the type counts. Order matters too, as a test reads Pop at index 3 and MotionSpeed at
        // index 4.
        controller->parameters = {
            {"Speed", AnimatorParameterType::Float, 1.5f, 0, false},
            {"Count", AnimatorParameterType::Int, 0.f, 2, false},
            {"Open", AnimatorParameterType::Bool, 0.f, 0, false},
            {"Pop", AnimatorParameterType::Trigger, 0.f, 0, false},
            {"MotionSpeed", AnimatorParameterType::Float, 1.f, 0, false},
        };
        // One cycle lasts 1 s at MotionSpeed 1, with its event halfway, so the event falls at 0.5
        // s, 1.5 s, 2.5 s and so on.
        AnimatorState idle{"Idle", {"idle", 1.f, true, {Event(0.5f, "OnStep")}}, 1.f, "MotionSpeed"};
        idle.clip.events[0].intArgument = 7;
        // OnEnd sits exactly at the clip's length of 0.5 s, so it has to fire on the frame that
        // reaches the end, before the state is left.
        AnimatorState popped{"Popped", {"pop", 0.5f, false, {Event(0.25f, "OnNamed"), Event(0.5f, "OnEnd")}}, 1.f, ""};
        popped.clip.events[0].stringArgument = "half";
        AnimatorState opened{"Opened", {"open", 1.f, false, {}}, 1.f, ""};
        controller->states = {idle, popped, opened};
        // The empty source lets Pop lead to Popped from another state. The way back has no
        // condition and waits for exit time 1, the end of the clip. The two Open transitions test
        // the same bool with opposite modes.
        controller->transitions = {
            {"", "Popped", {{"Pop", AnimatorConditionMode::If, 0.f}}, false, 1.f},
            {"Popped", "Idle", {}, true, 1.f},
            {"Idle", "Opened", {{"Open", AnimatorConditionMode::If, 0.f}}, false, 1.f},
            {"Opened", "Idle", {{"Open", AnimatorConditionMode::IfNot, 0.f}}, false, 1.f},
        };
        auto& o = rt().CreateObject("Character");
        receiver = o.AddComponent<EventReceiver>();
        animator = o.AddComponent<Animator>();
        // Set after the animator was added, so the animator has to take up the controller's
        // defaults later; the first test reads them without a step in between.
        animator->controller = controller;
    }

    AnimatorController* controller;
    Animator* animator;
    EventReceiver* receiver;
};

TEST_F(AnimatorTest, WritesAndReadsParametersByNameAndHash) {
    // Proves that the hash can be computed at compile time, so code can keep parameter hashes as
    // constants.
    static_assert(Animator::StringToHash("Speed") == Animator::StringToHash("Speed"));
    EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));

    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f) << "defaults come from the controller";
    EXPECT_EQ(animator->GetInteger("Count"), 2);
    // Written by hash and read back by name, then the other way round below: both forms have to
    // reach the same value.
    animator->SetFloat(Animator::StringToHash("Speed"), 3.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 3.f);
    animator->SetInteger("Count", 5);
    animator->SetBool(Animator::StringToHash("Open"), true);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Count")), 5);
    EXPECT_TRUE(animator->GetBool("Open"));

    // With a type given, the name alone is not enough: Pop exists as a trigger and is denied as a
    // bool.
    EXPECT_TRUE(animator->HasParameter("Pop", AnimatorParameterType::Trigger));
    EXPECT_FALSE(animator->HasParameter("Pop", AnimatorParameterType::Bool));
    EXPECT_TRUE(animator->HasParameter(Animator::StringToHash("Speed"), AnimatorParameterType::Float));
    EXPECT_FALSE(animator->HasParameter("Walk"));

    ASSERT_EQ(animator->ParameterCount(), 5u);
    EXPECT_EQ(animator->Parameters()[3].name, "Pop");
    EXPECT_EQ(animator->Parameters()[4].NameHash(), Animator::StringToHash("MotionSpeed"));
}

TEST_F(AnimatorTest, WritesToMissingParametersOrWithoutControllerAreIgnoredSilently) {
    animator->SetFloat("Walk", 1.f);
    animator->SetTrigger("Walk");
    // The name exists but holds a float, so the write must be dropped and leave 1.5 in place.
    animator->SetBool("Speed", true);  // wrong type
    EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), 0.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);

    // An animator that never had a controller: writes vanish, numbers read as 0, and there are no
    // parameters and no state name.
    auto* bare = rt().CreateObject("Bare").AddComponent<Animator>();
    EXPECT_FALSE(bare->HasController());
    bare->SetFloat("Speed", 2.f);
    bare->SetTrigger("Pop");
    bare->ResetTrigger("Pop");
    EXPECT_FLOAT_EQ(bare->GetFloat("Speed"), 0.f);
    EXPECT_TRUE(bare->Parameters().empty());
    EXPECT_EQ(bare->CurrentStateName(), "");
    rt().StepFrames(3);
    // Silence is part of the rule: neither the ignored writes nor the frames stepped with the bare
    // animator may log a line.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("Pop");
    // Both calls come before the step, so the transition check never sees the trigger set.
    animator->ResetTrigger("Pop");
    rt().Step(0.02);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "a reset trigger fires nothing";

    animator->SetTrigger("Pop");
    EXPECT_TRUE(animator->IsTriggerSet("Pop"));
    rt().Step(0.02);
    EXPECT_EQ(animator->CurrentStateName(), "Popped");
    EXPECT_FALSE(animator->IsTriggerSet("Pop")) << "the transition consumed it";

    animator->SetTrigger("Pop");  // no transition from Popped to itself: it waits
    int frames = 0;
    // The cap turns a state that is never left into a failed check instead of an endless loop.
    while (animator->IsInState("Popped") && frames < 100) {
        rt().Step(0.02);
        ++frames;
    }
    // 0.5 s in steps of 0.02 s is 25 frames; the tolerance of 1 allows for rounding and for the
    // frame on which the transition is taken.
    EXPECT_NEAR(frames, 25, 1) << "left once its 0.5 s clip has played to the end";
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // The trigger was set while Popped was playing and outlived the return to Idle, so a single
    // further step has to use it up.
    rt().Step(0.02);
    EXPECT_EQ(animator->CurrentStateName(), "Popped") << "the waiting trigger fires once back in Idle";
}

TEST_F(AnimatorTest, BoolConditionsMoveBetweenStates) {
    animator->SetBool("Open", true);
    rt().Step(0.02);
    EXPECT_TRUE(animator->IsInState("Opened"));
    // A second step with the bool still true: were it cleared like a trigger, the IfNot transition
    // would lead back to Idle here.
    rt().Step(0.02);
    EXPECT_TRUE(animator->IsInState("Opened")) << "a bool is not consumed";
    animator->SetBool("Open", false);
    rt().Step(0.02);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, ClipEventsCallRegisteredMethodsWithTheirArguments) {
    // Events fall at 0.5, 1.5 and 2.5 s; the run ends 0.1 s after the third, clear of the edge.
    rt().StepSeconds(2.6, 0.02);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnStep 7", "OnStep 7", "OnStep 7"}))
        << "a looping clip fires its event every cycle";

    receiver->calls.clear();
    animator->SetTrigger("Pop");
    // Covers the events at 0.25 s and 0.5 s of the pop. The remaining 0.1 s is spent back in Idle,
    // too short to reach its event at 0.5 s, so no OnStep joins the list.
    rt().StepSeconds(0.6, 0.02);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnNamed half", "OnEnd"}));
}

TEST_F(AnimatorTest, SpeedParameterAnimatorSpeedAndTimeScaleDriveTheClock) {
    // At double speed a cycle takes 0.5 s, so the events come at 0.25 s and 0.75 s.
    animator->SetFloat("MotionSpeed", 2.f);
    rt().StepSeconds(1.0, 0.02);
    EXPECT_EQ(receiver->calls.size(), 2u) << "twice as fast: two cycles in a second";

    receiver->calls.clear();
    // From here on each way of stopping is tried alone: the others are put back to normal first,
    // so that a silent stretch proves the one under test.
    animator->SetFloat("MotionSpeed", 1.f);
    animator->speed = 0.f;
    rt().StepSeconds(2.0, 0.02);
    EXPECT_TRUE(receiver->calls.empty());

    animator->speed = 1.f;
    // The frames still run at scale 0, but their scaled time is zero, so the state does not
    // advance.
    Time::SetTimeScale(0.f);
    rt().StepSeconds(2.0, 0.02);
    EXPECT_TRUE(receiver->calls.empty()) << "animators run on the scaled clock";
    Time::SetTimeScale(1.f);

    animator->SetEnabled(false);
    rt().StepSeconds(2.0, 0.02);
    EXPECT_TRUE(receiver->calls.empty()) << "a disabled animator stands still";
}

TEST_F(AnimatorTest, ASpeedParameterTheControllerLacksLeavesTheStateAtItsOwnSpeed) {
    // GetFloat gives 0 for a parameter that does not exist; used as a factor, that would freeze
    // the state. One event in 1 s shows that the factor is left out instead.
    controller->states[0].speedParameter = "Missing";
    rt().StepSeconds(1.0, 0.02);
    EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST_F(AnimatorTest, EventWithoutReceiverIsReportedOnceAndAHandlerMayDestroyTheObject) {
    // Appended behind the event at 0.5 s, so the list is not in time order. In 2.2 s it comes due
    // at 0.1, 1.1 and 2.1 s, yet is reported once.
    controller->states[0].clip.events.push_back(Event(0.1f, "Missing"));
    rt().StepSeconds(2.2, 0.02);
    EXPECT_EQ(log.CountContaining("Animation event 'Missing'"), 1u);

    receiver->destroyOwnerOnEnd = true;
    // Follows the object's life and turns false once it is destroyed; the raw animator pointer
    // must not be used after the next step.
    Ref<Animator> ref(animator);
    animator->Play("Popped");
    // OnEnd comes after 0.5 s, so about half of these 50 frames run after the object is gone.
    rt().StepSeconds(1.0, 0.02);
    EXPECT_FALSE(ref) << "the object went away inside the event, and the frame went on";
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndReportsAnUnknownOne) {
    // The second argument is a share of the clip: 0.5 of the 0.5 s pop starts it at 0.25 s. The
    // state is switched at once, without a step.
    animator->Play("Popped", 0.5f);
    EXPECT_TRUE(animator->IsInState("Popped"));
    EXPECT_FLOAT_EQ(animator->CurrentStateNormalizedTime(), 0.5f);
    // A failed jump changes nothing: Popped stays the current state and the name is reported as a
    // warning.
    animator->Play("Dance");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no state 'Dance'"));
    EXPECT_TRUE(animator->IsInState("Popped"));
}

TEST_F(AnimatorTest, ChangingTheControllerStartsOverWithItsDefaults) {
    // The next controller has a parameter of the same name, so a value carried over by name would
    // show as 9 instead of 0.25.
    animator->SetFloat("Speed", 9.f);
    auto* other = rt().CreateAsset<AnimatorController>("Other");
    other->parameters = {{"Speed", AnimatorParameterType::Float, 0.25f, 0, false}};
    other->states = {{"Rest", {"rest", 1.f, true, {}}, 1.f, ""}};
    animator->SetController(other);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "Rest");

    // The animator still refers to the destroyed controller and has to notice that by itself; from
    // then on it behaves like one that never had any.
    rt().DestroyImmediate(other);
    EXPECT_FALSE(animator->HasController()) << "a destroyed controller counts as none";
    animator->SetFloat("Speed", 1.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.f);
}

// Resolves no object ids and collects read errors, so a test can require that there were none.
struct NoRefs : ReadContext {
    Object* FindById(std::string_view) override { return nullptr; }
    void Error(std::string_view reason) override { errors.push_back(std::string(reason)); }
    std::vector<std::string> errors;
};

TEST_F(AnimatorTest, AuthoredControllerReadsByNameAndReportsWhatItWouldIgnore) {
    const TypeInfo* type = TypeRegistry::Find("AnimatorController");
    ASSERT_NE(type, nullptr);
    // The handle owns the asset for the whole test; c below only borrows it.
    auto made = type->CreateAs<AnimatorController>();
    ASSERT_NE(made, nullptr);
    AnimatorController* c = made.get();
    NoRefs ctx;
    detail::ReadFieldObject(type->AllFields(), c, Json::parse(R"({
        "parameters": [{"name": "Open", "type": "Bool"}, {"name": "Open", "type": "Trigger"}],
        "states": [{"name": "Closed", "speedParameter": "Open",
                    "clip": {"length": 0.5, "events": [{"time": 0.2, "method": "OnEnd"}]}}],
        "transitions": [{"from": "Closed", "to": "Ajar", "conditions": [{"parameter": "Open", "mode": "If"}]},
                        {"to": "Closed"}]
    })"),
                            ctx);
    // Reading finds nothing wrong, because each field is well formed on its own. Faults that lie
    // between entries, such as a name used twice or a missing target state, are left to OnLoaded.
    EXPECT_TRUE(ctx.errors.empty());
    ASSERT_EQ(c->states.size(), 1u);
    EXPECT_FLOAT_EQ(c->states[0].clip.events[0].time, 0.2f);
    EXPECT_EQ(c->parameters[1].type, AnimatorParameterType::Trigger);
    // The second transition names only its target, which makes it the one without conditions or
    // exit time. Open is first a bool and then a trigger, so neither entry can serve as a speed.
    c->OnLoaded();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "parameter 'Open' is listed twice"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "transition to unknown state 'Ajar'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "neither conditions nor exit time"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "state 'Closed' takes its speed from 'Open', which is no float"));
}

// ---- the simple clip player ----

class ClipPlayerTest : public engine::testing::RuntimeTest {
protected:
    ClipPlayerTest() {
        // Created dormant so that the clips are in place before the player is enabled; enabling is
        // what starts the default clip.
        auto& o = rt().CreateDormantObject("Door", nullptr, rt().CreateScene("Test"));
        receiver = o.AddComponent<EventReceiver>();
        player = o.AddComponent<Animation>();
        // The first clip is the default. The event of spin sits at time 0, which tests firing at
        // the start of a cycle.
        player->clips = {{"open", 0.5f, false, {Event(0.4f, "OnEnd")}}, {"spin", 0.2f, true, {Event(0.f, "OnEnd")}}};
        rt().BringToLife(o);
    }
    EventReceiver* receiver;
    Animation* player;
};

TEST_F(ClipPlayerTest, PlaysTheDefaultClipOnEnableUntilItEnds) {
    EXPECT_TRUE(player->IsPlaying("open"));
    // Between the event at 0.4 s and the end at 0.5 s, so the event has fired while the clip still
    // plays.
    rt().StepSeconds(0.45, 0.02);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnEnd"}));
    EXPECT_TRUE(player->IsPlaying());
    rt().StepSeconds(0.1, 0.02);
    EXPECT_FALSE(player->IsPlaying()) << "a clip that does not loop ends";
}

TEST_F(ClipPlayerTest, PlaysANamedClipAndRejectsAnUnknownOne) {
    EXPECT_TRUE(player->Play("spin"));
    // Cycles of 0.2 s start at 0, 0.2, 0.4, 0.6 and 0.8 s, which makes five; the start at 1.0 s
    // lies on the edge of the run and is not counted.
    rt().StepSeconds(1.0, 0.02);
    EXPECT_TRUE(player->IsPlaying("spin"));
    EXPECT_EQ(receiver->calls.size(), 5u) << "a looping clip fires at every cycle's start";
    EXPECT_FALSE(player->Play("close"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no clip 'close'"));
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
}

// ---- tracks: what clips change ----

// Something with a colour, as a graphic or a renderer offers it.
class Tinted : public Behaviour, public ColorTarget {
public:
    Color color = Color::White();
    Color TargetColor() const override { return color; }
    void SetTargetColor(const Color& c) override { color = c; }
};

// Leaves the curves empty; the caller fills the axes it wants to animate, and an axis without keys
// is not written.
AnimationTrack Track(std::string path, AnimatedProperty property) {
    AnimationTrack t;
    t.path = std::move(path);
    t.property = property;
    return t;
}

class ClipTrackTest : public engine::testing::RuntimeTest {
protected:
    // Nests Lamp under Hinge under Door, so the path "Hinge/Lamp" is read from the object that
    // holds the player. All stay dormant until a test has added its player and clips.
    ClipTrackTest() {
        Scene& scene = rt().CreateScene("Test");
        door = &rt().CreateDormantObject("Door", nullptr, scene);
        hinge = &rt().CreateDormantObject("Hinge", &door->GetTransform(), scene);
        lamp = &rt().CreateDormantObject("Lamp", &hinge->GetTransform(), scene);
        tint = lamp->AddComponent<Tinted>();
        // Starts off, so the lamp can only come on through the Active track.
        lamp->SetActive(false);
    }
    // Reads a clip as content authors it.
    static AnimationClip Authored(const char* json) {
        AnimationClip clip;
        NoRefs ctx;
        detail::Codec<AnimationClip>::Read(clip, Json::parse(json), ctx);
        // Fails here when the JSON does not read cleanly, rather than later through a pose that is
        // wrong.
        EXPECT_TRUE(ctx.errors.empty()) << (ctx.errors.empty() ? "" : ctx.errors[0]);
        return clip;
    }
    SceneObject* door;
    SceneObject* hinge;
    SceneObject* lamp;
    Tinted* tint;
};

TEST_F(ClipTrackTest, AClipMovesTurnsScalesTintsAndTogglesAtItsKeys) {
    auto* player = door->AddComponent<Animation>();
    // Where the tangents equal the slope between the keys, the curve is a straight line: x is 2
    // per second, the turn 60 degrees per second, alpha 1 per second. The scale keys give no
    // tangents, so that curve is checked only at its end.
    player->clips = {Authored(R"({"name": "open", "length": 1, "tracks": [
        {"property": "LocalPosition", "x": {"keys": [{"time": 0, "value": 0, "outTangent": 2},
                                                     {"time": 1, "value": 2, "inTangent": 2}]}},
        {"path": "Hinge", "property": "LocalRotation",
         "x": {"keys": [{"time": 0, "value": 0}]}, "y": {"keys": [{"time": 0, "value": 0, "outTangent": 60},
                                                                   {"time": 1, "value": 60, "inTangent": 60}]},
         "z": {"keys": [{"time": 0, "value": 0}]}},
        {"path": "Hinge/Lamp", "property": "Active", "x": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1},
                                                                    {"time": 0.8, "value": 0}]}},
        {"path": "Hinge/Lamp", "property": "Color", "w": {"keys": [{"time": 0, "value": 0, "outTangent": 1},
                                                                  {"time": 1, "value": 1, "inTangent": 1}]}},
        {"property": "LocalScale", "y": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]}}]})")};
    // Gives x and z a value the clip does not mention, so that an overwritten axis would show.
    door->GetTransform().SetLocalScale({4, 1, 4});
    rt().BringToLife(*door);

    rt().StepFrames(12, 0.02);  // 0.24 s
    // 2 per second for 0.24 s is 0.48; the turn of 60 degrees per second gives 14.4 in the same
    // time.
    EXPECT_NEAR(door->GetTransform().LocalPosition().x, 0.48f, 1e-4f);
    EXPECT_NEAR(hinge->GetTransform().LocalEulerAngles().y, 14.4f, 1e-3f);
    // With flat tangents the curve stands near 0.47 at this time, so switching on for any value
    // above 0 would fail; an Active track keeps the value of the last key passed.
    EXPECT_FALSE(lamp->ActiveSelf()) << "off until its key at 0.5 s, though the curve's value rises before it";
    // The lamp is inactive at this moment, so tracks have to reach inactive objects too; otherwise
    // the Active track could not turn it on either.
    EXPECT_NEAR(tint->color.a, 0.24f, 1e-4f);
    EXPECT_EQ(tint->color.r, 1.f) << "a colour component without keys is left as it is";
    EXPECT_EQ(door->GetTransform().LocalScale().x, 4.f) << "an axis without keys is left as it is";

    rt().StepFrames(14, 0.02);  // 0.52 s: past the key that turns it on
    EXPECT_TRUE(lamp->ActiveSelf());
    rt().StepFrames(15, 0.02);  // 0.82 s: and the next one off
    EXPECT_FALSE(lamp->ActiveSelf());

    // A clip that does not loop holds its end.
    rt().StepSeconds(0.5, 0.02);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(door->GetTransform().LocalPosition().x, 2.f, 1e-4f);
    EXPECT_NEAR(hinge->GetTransform().LocalEulerAngles().y, 60.f, 1e-3f);
    EXPECT_NEAR(door->GetTransform().LocalScale().y, 3.f, 1e-4f);
    EXPECT_FALSE(lamp->ActiveSelf());
}

TEST_F(ClipTrackTest, ALoopingClipWrapsAndAMissingPathIsReportedOnce) {
    auto* player = door->AddComponent<Animation>();
    AnimationTrack bob = Track("", AnimatedProperty::LocalPosition);
    // Rises by 2 per second. After 0.7 s the clip is 0.2 s into its second cycle, which gives 0.4.
    bob.y = AnimationCurve::Linear(0.f, 0.f, 0.5f, 1.f);
    // Its path leads nowhere: one report for all 35 frames, and the other track of the clip keeps
    // working.
    AnimationTrack ghost = Track("Nowhere", AnimatedProperty::LocalScale);
    ghost.x = AnimationCurve::Constant(0.f, 0.5f, 2.f);
    player->clips = {{"bob", 0.5f, true, {}, {bob, ghost}}};
    rt().BringToLife(*door);
    rt().StepFrames(35, 0.02);  // 0.7 s: 0.2 s into the second cycle
    EXPECT_NEAR(door->GetTransform().LocalPosition().y, 0.4f, 1e-3f);
    EXPECT_EQ(log.CountContaining("has no object at 'Nowhere'"), 1u);
}

TEST_F(AnimatorTest, TheCurrentStateSamplesItsClipsTracks) {
    AnimationTrack pop = Track("", AnimatedProperty::LocalScale);
    // Grows by 1 per second from 1, so 0.2 s gives 1.2.
    pop.x = pop.y = pop.z = AnimationCurve::Linear(0.f, 1.f, 0.5f, 1.5f);
    controller->states[1].clip.tracks = {pop};
    AnimationTrack open = Track("", AnimatedProperty::LocalPosition);
    open.z = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    controller->states[2].clip.tracks = {open};
    Transform& t = animator->GetTransform();

    animator->SetTrigger("Pop");
    // The frame that takes the transition already counts in full for the new state: ten frames
    // make 0.2 s. Were it lost, the scale would be 1.18 and miss the tolerance.
    rt().StepFrames(10, 0.02);  // the transition, then 0.2 s of the pop
    EXPECT_NEAR(t.LocalScale().x, 1.2f, 1e-3f);
    // 30 frames in all against the 25 that the pop lasts. Its last sample has to be written at the
    // very end, so that 1.5 is what remains.
    rt().StepFrames(20, 0.02);  // past its end and back to Idle, which has no tracks: the pose stays
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(t.LocalScale().y, 1.5f, 1e-3f);

    animator->SetBool("Open", true);
    // 25 frames of 0.02 s are 0.5 s, half of the 1 s move from 0 to 1.
    rt().StepFrames(25, 0.02);
    EXPECT_TRUE(animator->IsInState("Opened"));
    EXPECT_NEAR(t.LocalPosition().z, 0.5f, 1e-3f);
}

}  // namespace
