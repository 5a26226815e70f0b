// Keyframed curves: Hermite evaluation, builders and the wrap modes, and reading one as authored content.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Types.h"

using namespace engine;

namespace {

// Checks curves as pure functions of time: each CurveCase pairs a curve and a time with the value
// it has to give, and one parameterised test evaluates them all. The curves with wrap modes are
// built once as constants and copied into the cases. Separate tests cover the order of inserted
// keys and reading a curve from JSON, where NoRefs gathers the errors.
struct CurveCase {
    const char* description;
    AnimationCurve curve;
    float time;
    float expected;
};

// Works on its own copy, so the plain line that it is given stays clamped for the other cases.
AnimationCurve WithWrap(AnimationCurve c, CurveWrapMode pre, CurveWrapMode post) {
    c.preWrapMode = pre;
    c.postWrapMode = post;
    return c;
}

class CurveEvaluation : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluation, GivesTheExpectedValue) {
    const CurveCase& c = GetParam();
    // The description is printed with a failure, as the case's index alone would not tell which
    // curve was wrong.
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f) << c.description;
}

const auto line = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
// One trip out and back takes 2: 7.75 leaves 1.75 after three trips, which is 0.25 from the start
// on the way back.
const auto pingPong = WithWrap(line, CurveWrapMode::PingPong, CurveWrapMode::PingPong);
const auto loop = WithWrap(AnimationCurve::Linear(1.f, 0.f, 3.f, 2.f), CurveWrapMode::Loop, CurveWrapMode::Loop);

INSTANTIATE_TEST_SUITE_P(
    Curves, CurveEvaluation,
    ::testing::Values(
        CurveCase{"empty curve", AnimationCurve(), 0.3f, 0.f},
        CurveCase{"single key holds its value", AnimationCurve({{2.f, 4.f, 0.f, 0.f}}), -7.f, 4.f},
        CurveCase{"linear inside", line, 0.25f, 0.25f}, CurveCase{"clamped after the last key", line, 5.f, 1.f},
        CurveCase{"clamped before the first key", line, -5.f, 0.f},
        CurveCase{"ease in-out is a smoothstep", AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f), 0.25f, 0.15625f},
        CurveCase{"ease in-out over another range", AnimationCurve::EaseInOut(2.f, 10.f, 4.f, 20.f), 3.f, 15.f},
        CurveCase{"constant", AnimationCurve::Constant(0.f, 2.f, 3.f), 1.3f, 3.f},
        CurveCase{"ping-pong comes back", pingPong, 1.5f, 0.5f},
        CurveCase{"ping-pong back at the start", pingPong, 2.f, 0.f},
        CurveCase{"ping-pong goes out again", pingPong, 2.25f, 0.25f},
        CurveCase{"ping-pong many periods on", pingPong, 7.75f, 0.25f},
        CurveCase{"ping-pong before the start", pingPong, -0.25f, 0.25f},
        CurveCase{"loop after the end", loop, 3.5f, 0.5f}, CurveCase{"loop before the start", loop, 0.5f, 1.5f},
        CurveCase{"tangents shape the segment", AnimationCurve({{0.f, 0.f, 0.f, 2.f}, {1.f, 0.f, -2.f, 0.f}}), 0.5f,
                  0.5f},
        CurveCase{"three keys pick the right segment",
                  AnimationCurve({{0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}, {2.f, 0.f, 0.f, 0.f}}), 0.5f, 0.5f}));

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndReplacesAKeyAtTheSameTime) {
    AnimationCurve c;
    c.AddKey(2.f, 20.f);
    c.AddKey(0.f, 0.f);
    c.AddKey(1.f, 10.f);
    // Returns the index of the key. The time is already taken, so the value is replaced and the
    // length stays 3.
    EXPECT_EQ(c.AddKey(1.f, 11.f), 1u);
    ASSERT_EQ(c.Length(), 3u);
    EXPECT_EQ(c.keys[0].time, 0.f);
    EXPECT_EQ(c.keys[1].value, 11.f);
    EXPECT_EQ(c.EndTime(), 2.f);
}

struct NoRefs : ReadContext {
    std::vector<std::string> errors;
    Object* FindById(std::string_view) override { return nullptr; }
    // Puts the place in the JSON before the reason, so a failed check shows which value was
    // refused.
    void Error(std::string_view reason) override { errors.push_back(Pointer() + ": " + std::string(reason)); }
};

TEST(AnimationCurve, ReadsFromAuthoredContentWithWrapModesByName) {
    NoRefs ctx;
    AnimationCurve c;
    FieldCodec<AnimationCurve>::Read(c,
                                     Json::parse(R"({"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                                                              {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}],
                                                     "postWrapMode": "PingPong"})"),
                                     ctx);
    EXPECT_TRUE(ctx.errors.empty());
    // Beyond the last key at 1 the ping-pong runs back: 1.75 is 0.75 into the return, which leaves
    // 0.25.
    EXPECT_NEAR(c.Evaluate(1.75f), 0.25f, 1e-4f);

    // Uses the same context again, so the count of one relies on the first read having left no
    // errors.
    FieldCodec<AnimationCurve>::Read(c, Json::parse(R"({"postWrapMode": "Bounce"})"), ctx);
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("unknown enum value 'Bounce'"), std::string::npos);
}

}  // namespace
