// Tweens: completion, loops, delays, clocks, control calls, safety once the target dies, and the eases.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.02;

// Gives each test a fresh box and its transform. The member order matters: t is initialised from
// box, so box has to be declared first. Both references dangle once a test destroys the box.
class TweenTest : public engine::testing::RuntimeTest {
protected:
    TweenTest() : box(rt().CreateObject("Box")), t(box.GetTransform()) {}
    SceneObject& box;
    Transform& t;
};

// Compares each component by itself. A tolerance of zero demands the exact value, which tests use
// where a tween has finished and must have landed on its end rather than near it.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenTest, MoveReachesItsEndAndCompletesOnce) {
    int completed = 0, killed = 0;
    // The two counters are kept apart because a natural finish raises both callbacks: completion
    // first counts in one, then the automatic kill in the other.
    Tween tween =
        Tweens::Move(t, {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] {
            ++killed;
        });
    rt().StepSeconds(0.5, kFrame);
    ExpectVec(t.Position(), {5.f, 0.f, 0.f});
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_TRUE(Tweens::IsTweening(&box));

    // The total of 1.1 s passes the 1 s duration, so the overshoot must be cut off at 10.
    rt().StepSeconds(0.6, kFrame);
    ExpectVec(t.Position(), {10.f, 0.f, 0.f}, 0.f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1) << "auto-kill after completion";
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
    // Two loops are two passes of 0.5 s, one out and one back. At 0.7 s the second pass is 0.2 /
    // 0.5 = 0.4 done, giving 2 - 0.4 * 1 = 1.6, and at 1 s the scale is back at 1.
    Tweens::Scale(t, 2.f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    rt().StepSeconds(0.5, kFrame);
    ExpectVec(t.LocalScale(), Vec3(2.f));
    rt().StepSeconds(0.2, kFrame);
    ExpectVec(t.LocalScale(), Vec3(1.6f));
    rt().StepSeconds(0.3, kFrame);
    ExpectVec(t.LocalScale(), Vec3(1.f), 0.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, EndlessYoyoRunsUntilKilledWithoutCompleting) {
    bool completed = false;
    // A loop count of -1 means no end, so the completion callback has no moment to run.
    Tween pulse = Tweens::Scale(t, 1.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
    });
    // 5.24 s over passes of 0.5 s is 10.48: ten full passes and 0.48 of the eleventh, which runs
    // outwards like the first. Stopping away from a boundary keeps the loop count clear of
    // rounding.
    rt().StepSeconds(5.24, kFrame);
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_NEAR(t.LocalScale().x, 1.f + 0.1f * EaseValue(Ease::InOutSine, 0.48f), 1e-4f)
        << "going out again on its eleventh pass";
    EXPECT_EQ(pulse.CompletedLoops(), 10);
    float held = t.LocalScale().x;
    pulse.Kill();
    rt().StepSeconds(1.0, kFrame);
    EXPECT_FLOAT_EQ(t.LocalScale().x, held) << "killed where it is";
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, IncrementalLoopsAndRelativeEndsAddUp) {
    t.SetLocalPosition({1.f, 0.f, 0.f});
    // A relative end of 2 from a start of 1 aims at 3, and each incremental loop sets off from the
    // last end: 1, 3, 5, 7. Three loops of 0.2 s fit well within the second that follows.
    Tweens::LocalMove(t, {2.f, 0.f, 0.f}, 0.2f).SetRelative().SetLoops(3, LoopType::Incremental);
    rt().StepSeconds(1.0, kFrame);
    ExpectVec(t.LocalPosition(), {7.f, 0.f, 0.f}, 0.f);
}

TEST_F(TweenTest, DelayWaitsAndTheUnscaledClockRunsAtTimeScaleZero) {
    Tweens::Move(t, {1.f, 0.f, 0.f}, 0.5f).SetDelay(0.5f);
    // 0.1 s of the delay is left after this.
    rt().StepSeconds(0.4, kFrame);
    ExpectVec(t.Position(), Vec3(0.f), 0.f);

    auto& other = rt().CreateObject("Other");
    // From here the first tween gets no time at all, while the unscaled one has a full second for
    // its 0.5 s.
    Time::SetTimeScale(0.f);
    Tweens::Move(other.GetTransform(), {1.f, 0.f, 0.f}, 0.5f).SetUnscaled();
    rt().StepSeconds(1.0, kFrame);
    ExpectVec(t.Position(), Vec3(0.f), 0.f);  // scaled tweens stand still
    ExpectVec(other.GetTransform().Position(), {1.f, 0.f, 0.f}, 0.f);
    // The first tween resumes with 0.1 s of delay and 0.5 s of movement to go, which the next
    // second covers. Time spent at scale zero did not count towards its delay.
    Time::SetTimeScale(1.f);
    rt().StepSeconds(1.0, kFrame);
    ExpectVec(t.Position(), {1.f, 0.f, 0.f}, 0.f);
}

TEST_F(TweenTest, ATweenStartedDuringAFrameBeginsOnTheNext) {
    // One frame runs first, so the tween is created in a runtime that has already been stepped.
    rt().Step(kFrame);
    Tweens::Move(t, {1.f, 0.f, 0.f}, 0.1f).SetEase(Ease::Linear);
    // The tween gets one whole frame, 0.02 of its 0.1 s, which is 0.2 of the way. A tween that
    // also counted the frame before its creation would be at 0.4.
    rt().Step(kFrame);
    ExpectVec(t.Position(), {0.2f, 0.f, 0.f});
}

TEST_F(TweenTest, TargetDestroyedStopsItsTweensWithoutCallbacks) {
    int calls = 0;
    // All three callbacks share one counter, so any call after the target's death is noticed,
    // whichever it is. The single frame accounts for one OnUpdate.
    Tween tween =
        Tweens::Move(t, {1.f, 0.f, 0.f}, 1.f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] {
            ++calls;
        });
    rt().Step(kFrame);
    EXPECT_EQ(calls, 1);
    // The tween ends without OnKill, unlike a tween killed by hand or by completion, so callbacks
    // need not expect a dead target.
    rt().DestroyImmediate(&box);
    rt().StepSeconds(2.0, kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    tween.Complete();  // a handle outliving its tween and target is harmless
    tween.Restart();
    tween.SetEase(Ease::OutBack).SetLoops(3);
}

TEST_F(TweenTest, ValueTweenStopsWhenItsTargetOrLinkDies) {
    auto& holder = rt().CreateObject("Holder");
    auto* component = holder.AddComponent<Behaviour>();
    float value = 0.f;
    // The component is the target here, so the tween's life follows that component and not the
    // whole holder.
    Tweens::Value<float>(
        component, [&] { return value; }, [&](float v) { value = v; }, 10.f, 1.f)
        .SetEase(Ease::Linear);
    Color colour = Color::Black();
    // With a null target there is nothing to watch, so SetLink is what ties this tween to the
    // holder.
    Tweens::Value<Color>(
        nullptr, [&] { return colour; }, [&](Color c) { colour = c; }, Color::White(), 1.f)
        .SetEase(Ease::Linear)
        .SetLink(&holder);
    rt().StepSeconds(0.5, kFrame);
    EXPECT_NEAR(value, 5.f, 1e-3f);
    EXPECT_NEAR(colour.g, 0.5f, 1e-3f);
    rt().Destroy(component);
    // Only the first tween stops during these 0.2 s, since the holder itself is still alive. The
    // colour runs on to about 0.7.
    rt().StepSeconds(0.2, kFrame);
    float held = value;
    rt().Destroy(&holder);
    rt().StepSeconds(1.0, kFrame);
    EXPECT_FLOAT_EQ(value, held);
    // Left running for another second, the colour would have reached 1.
    EXPECT_LT(colour.g, 0.8f) << "the linked tween stopped with its link";
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetCanCompleteFirst) {
    auto& other = rt().CreateObject("Other");
    Tweens::Move(t, {4.f, 0.f, 0.f}, 1.f);
    Tweens::Scale(t, 3.f, 1.f);
    Tweens::Move(other.GetTransform(), {1.f, 0.f, 0.f}, 1.f);
    rt().Step(kFrame);
    // Both tweens of this transform are only one frame old, so the exact ends below come from the
    // request to complete before the kill. The result is the number of tweens killed.
    EXPECT_EQ(Tweens::Kill(t, true), 2);
    ExpectVec(t.Position(), {4.f, 0.f, 0.f}, 0.f);
    ExpectVec(t.LocalScale(), Vec3(3.f), 0.f);
    EXPECT_FALSE(Tweens::IsTweening(&box));
    EXPECT_TRUE(Tweens::IsTweening(&other));
    // The one tween left belongs to the other object, which shows that killing by target did not
    // reach it.
    EXPECT_EQ(Tweens::KillAll(), 1);
}

TEST_F(TweenTest, RewindRestartAndCompleteOnAKeptTween) {
    int completed = 0;
    // With auto-kill off the tween survives its completion, so the same handle can be rewound and
    // played again.
    Tween tween = Tweens::LocalMove(t, {0.f, 2.f, 0.f}, 0.2f).SetAutoKill(false).OnComplete([&] { ++completed; });
    rt().StepSeconds(0.4, kFrame);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive()) << "kept after completion";

    tween.Rewind();
    ExpectVec(t.LocalPosition(), Vec3(0.f), 0.f);
    rt().StepSeconds(0.4, kFrame);
    ExpectVec(t.LocalPosition(), Vec3(0.f), 0.f);  // rewound is paused

    // Restart both returns to the start and sets the tween going, where Rewind left it paused.
    // This second full run brings the completion count to 2.
    tween.Restart();
    rt().StepSeconds(0.4, kFrame);
    ExpectVec(t.LocalPosition(), {0.f, 2.f, 0.f}, 0.f);
    EXPECT_EQ(completed, 2);

    tween.Restart();
    rt().Step(kFrame);
    tween.Pause();
    rt().StepSeconds(0.4, kFrame);
    EXPECT_FALSE(tween.IsComplete());
    // Complete works on a paused tween too: it jumps to the end and calls back once.
    tween.Complete();
    ExpectVec(t.LocalPosition(), {0.f, 2.f, 0.f}, 0.f);
    EXPECT_EQ(completed, 3);
    tween.Complete();
    EXPECT_EQ(completed, 3) << "completing twice calls back once";
}

// One row of the table below: how to start a tween, which part of the transform to look at, and
// where that part should finish. The description only labels a failure.
struct ShapeCase {
    const char* description;
    std::function<Tween(Transform&)> start;
    // A plain function pointer is enough because Pos, Scl and Fwd capture nothing. The cases
    // differ in whether position, scale or direction is the result.
    Vec3 (*read)(const Transform&);
    Vec3 expectedEnd;
};

class TweenShape : public TweenTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TweenShape, EndsWhereItShould) {
    const ShapeCase& c = GetParam();
    // A start away from the origin lets the punch and shake cases tell a return to the start from
    // a reset to zero.
    t.SetPosition({1.f, 1.f, 1.f});
    c.start(t);
    // Each case lasts 1 s, so the extra 0.2 s lets it finish and be removed before the count is
    // checked.
    rt().StepSeconds(1.2, kFrame);
    ExpectVec(c.read(t), c.expectedEnd);
    EXPECT_EQ(Tweens::ActiveCount(), 0u) << c.description;
}

Vec3 Pos(const Transform& t) { return t.Position(); }
Vec3 Scl(const Transform& t) { return t.LocalScale(); }
Vec3 Fwd(const Transform& t) { return t.Forward(); }

INSTANTIATE_TEST_SUITE_P(
    Shapes, TweenShape,
    ::testing::Values(ShapeCase{"punch scale returns",
                                [](Transform& t) { return Tweens::PunchScale(t, Vec3(0.5f), 1.f); }, Scl, Vec3(1.f)},
                      ShapeCase{"punch position returns",
                                [](Transform& t) {
                                    return Tweens::PunchPosition(t, {0.f, 1.f, 0.f}, 1.f, 6, 0.5f);
                                },
                                Pos, Vec3(1.f)},
                      ShapeCase{"shake returns",
                                [](Transform& t) { return Tweens::ShakePosition(t, 1.f, Vec3(0.3f), 12); }, Pos,
                                Vec3(1.f)},
                      ShapeCase{"jump lands on its target",
                                [](Transform& t) {
                                    // The target is a position and not an offset: all three axes
                                    // leave the (1, 1, 1) start and land on (5, 0, 0).
                                    return Tweens::Jump(t, {5.f, 0.f, 0.f}, 2.f, 2, 1.f);
                                },
                                Pos, Vec3(5.f, 0.f, 0.f)},
                      ShapeCase{"rotate turns to face right",
                                [](Transform& t) {
                                    // Forward starts along +z, and 90 degrees about y turns it to
                                    // +x.
                                    return Tweens::Rotate(t, {0.f, 90.f, 0.f}, 1.f);
                                },
                                Fwd, Vec3(1.f, 0.f, 0.f)},
                      ShapeCase{"a full turn beyond 360 ends facing forward",
                                [](Transform& t) {
                                    // The end direction equals the start, so this case alone
                                    // cannot show that the turn happened. The test below looks at
                                    // it halfway.
                                    return Tweens::LocalRotate(t, {0.f, 360.f, 0.f}, 1.f, RotateMode::FastBeyond360);
                                },
                                Fwd, Vec3(0.f, 0.f, 1.f)}));

TEST_F(TweenTest, JumpHopsAboveTheLineAndFullTurnsPassBehind) {
    Tweens::Jump(t, {4.f, 0.f, 0.f}, 2.f, 1, 1.f).SetEase(Ease::Linear);
    auto& spinner = rt().CreateObject("Spinner");
    Tweens::LocalRotate(spinner.GetTransform(), {0.f, 360.f, 0.f}, 1.f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    // Half of a single hop is its highest point: x is halfway to 4 and y is at the full height of
    // 2. A turn cut down to the shortest rotation would not move, and the spinner would still face
    // +z.
    rt().StepSeconds(0.5, kFrame);
    ExpectVec(t.Position(), {2.f, 2.f, 0.f});
    ExpectVec(spinner.GetTransform().Forward(), {0.f, 0.f, -1.f});  // half a turn
}

TEST(Eases, StartAtZeroEndAtOneAndShapeTheMiddle) {
    // Walks the described enum values rather than a fixed list, so a newly described ease is
    // checked at both ends too.
    for (auto& [ease, name] : DescribeEnum(Ease{})) {
        EXPECT_FLOAT_EQ(EaseValue(ease, 0.f), 0.f) << name;
        EXPECT_FLOAT_EQ(EaseValue(ease, 1.f), 1.f) << name;
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
    // The quadratic pair mirror each other: 0.5 squared is 0.25, and 1 - 0.25 is 0.75. For the
    // sine, (1 - cos(45 degrees)) / 2 is about 0.1464.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.25f), 0.1464466f, 1e-6f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.f) << "back eases pull back first";
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.15f), 1.f);
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 1.f / 2.75f), 1.f, 1e-5f) << "the first bounce touches the end";
}

TEST_F(TweenTest, ACurveCanBeTheEase) {
    // Out and back: the value peaks halfway through and the tween ends where it began.
    AnimationCurve hump({{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}});
    // The curve's value replaces the eased progress: 1 at half time gives y = 3, and 0 at the end
    // gives y = 0. Completion therefore has to read the curve at its end and not simply write the
    // tween's end value.
    Tweens::Move(t, {0.f, 3.f, 0.f}, 1.f).SetEase(hump);
    rt().StepSeconds(0.5, kFrame);
    ExpectVec(t.Position(), {0.f, 3.f, 0.f});
    rt().StepSeconds(0.6, kFrame);
    ExpectVec(t.Position(), Vec3(0.f), 0.f);
}

}  // namespace
