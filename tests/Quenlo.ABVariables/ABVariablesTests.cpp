// A/B fields, sets and value sources: resets and their change events, the publisher SDK's samples per
// test key, and the manager applying its source at creation, or a later update one frame after start.
#include <gmock/gmock.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/services/SimulatedPublisherSdk.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.ABVariables/ABFields.h"
#include "src/Quenlo.ABVariables/ABManager.h"
#include "src/Quenlo.ABVariables/Implementations/ABImplementations.h"
#include "src/Quenlo.ABVariables/SetOfABFields.h"

using ::testing::ElementsAre;
using namespace Quenlo::ABVariables;
using Quenlo::ABVariables::Implementations::PlaceholderAB;
using Quenlo::ABVariables::Implementations::PVLAB;

namespace {

// Asks its source for new values one frame after it starts, as the scene's A/B setter does.
class DelayedUpdate : public engine::Behaviour {
public:
    // May be unset; the routine looks it up only after its wait and then does nothing if there is
    // no source.
    engine::Ref<ABImplementationBase> source;

protected:
    void Start() override { StartRoutine(UpdateNextFrame()); }

private:
    // The wait begins in Start, so the update lands on the frame after the one that ran Start.
    engine::Routine UpdateNextFrame() {
        co_await engine::NextFrame{};
        if (auto* s = source.Get()) s->UpdateValuesABFields();
    }
};

class ABTest : public engine::testing::RuntimeTest {
protected:
    ABTest() { rt().CreateScene("Main"); }

    // The key becomes the field's ID, which the publisher source uses to ask for a sample. Tests
    // usually pick a current value that differs from the expected result, so that an update shows.
    BoolAB* Flag(const std::string& key, bool defaultValue, bool current) {
        auto* f = rt().CreateAsset<BoolAB>(key + "Field");
        f->abFieldID = key;
        f->abDefaultValue = defaultValue;
        f->abCurrentValue = current;
        return f;
    }
    // Keeps the fields in the order given, which is the order in which the sources walk them.
    SetOfABFields* Set(std::vector<ABFieldBase*> fields) {
        auto* set = rt().CreateAsset<SetOfABFields>("Fields");
        for (auto* f : fields) set->abVariables.emplace_back(f);
        return set;
    }
    // Accepts a null set for the test of a source with nothing to serve. With updateOnInitialize
    // true, a manager applies the source at its own creation.
    template <class Source>
    Source* SourceOf(SetOfABFields* set, bool updateOnInitialize = true) {
        auto* s = rt().CreateAsset<Source>("Source");
        s->abSet.Reset(set);
        s->updateValuesOnInitialize = updateOnInitialize;
        return s;
    }
    // The object starts dormant so the source is in place before the manager's creation step runs;
    // BringToLife triggers that step. The object's name "AB" shows up in the manager's log
    // message.
    ABManager* Manager(ABImplementationBase* source) {
        auto& o = rt().CreateDormantObject("AB", nullptr, *rt().ActiveScene());
        auto* m = o.AddComponent<ABManager>();
        m->dontDestroyOnLoad = false;
        m->implementation.Reset(source);
        rt().BringToLife(o);
        return m;
    }
    engine::SimulatedPublisherSdk& sdk() { return *engine::SimulatedPublisherSdk::Find(rt()); }
};

// The first reset takes the value from false to true and the second leaves it true, yet both raise
// the event, so a listener cannot take a notice as proof of a change.
TEST_F(ABTest, EveryResetRaisesTheChangeEvenWithoutAChange) {
    BoolAB* flag = Flag("franchise", true, false);
    std::vector<bool> heard;
    Keep(flag->OnABValueChanged.Add([&](bool v) { heard.push_back(v); }));
    flag->ResetFieldToDefault();
    flag->ResetFieldToDefault();
    EXPECT_THAT(heard, ElementsAre(true, true));
    EXPECT_TRUE(flag->Value());
}

TEST_F(ABTest, ThePlaceholderResetsEveryFieldInListOrder) {
    BoolAB* flag = Flag("a", true, false);
    auto* ratio = rt().CreateAsset<DoubleAB>("Ratio");
    ratio->abDefaultValue = 0.25;
    ratio->abCurrentValue = 4;
    auto* count = rt().CreateAsset<LongAB>("Count");
    // 2 to the power of 40 does not fit in 32 bits, so a value cut short on the way would fail the
    // check below.
    count->abDefaultValue = int64_t{1} << 40;
    std::vector<std::string> order;
    Keep(flag->OnABValueChanged.Add([&](bool) { order.push_back("flag"); }));
    Keep(ratio->OnABValueChanged.Add([&](double) { order.push_back("ratio"); }));
    Keep(count->OnABValueChanged.Add([&](int64_t) { order.push_back("count"); }));
    SourceOf<PlaceholderAB>(Set({flag, ratio, count}))->UpdateValuesABFields();
    EXPECT_THAT(order, ElementsAre("flag", "ratio", "count"));
    EXPECT_TRUE(flag->Value());
    EXPECT_EQ(ratio->Value(), 0.25);
    EXPECT_EQ(count->Value(), int64_t{1} << 40);
}

// Both flags start opposite to their samples, so each must really be written: a goes from false to
// true and b from true to false.
TEST_F(ABTest, ThePublisherSourceAsksTheSampleOfEachKey) {
    sdk().Settings().abSamples = {{"a", true}, {"b", false}};
    BoolAB* a = Flag("a", false, false);
    BoolAB* b = Flag("b", true, true);
    auto* ratio = rt().CreateAsset<DoubleAB>("Ratio");
    ratio->abCurrentValue = 2;
    SourceOf<PVLAB>(Set({a, b, ratio}))->UpdateValuesABFields();
    EXPECT_TRUE(a->Value());
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(ratio->Value(), 2) << "a number field keeps its value";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ratio is not a BoolAB"));
    // Two requests for three fields: the number field is skipped with a warning before the SDK is
    // asked. The last request carries b, in keeping with list order.
    ASSERT_EQ(sdk().CountOf(engine::PublisherRequest::Call::IsInAbSample), 2u);
    EXPECT_EQ(sdk().Requests().back().key, "b");
}

// With no set, ABSet gives an empty list, so updating and resetting both run over nothing and the
// SDK receives no request.
TEST_F(ABTest, AMissingSetServesNothing) {
    auto* source = SourceOf<PVLAB>(nullptr);
    EXPECT_TRUE(source->ABSet().empty());
    source->UpdateValuesABFields();
    source->ResetABFieldsToDefault();
    EXPECT_EQ(sdk().CountOf(engine::PublisherRequest::Call::IsInAbSample), 0u);
}

TEST_F(ABTest, TheManagerAppliesItsSourceAtCreation) {
    BoolAB* flag = Flag("a", true, false);
    // No frame is stepped: the values must be in place as soon as BringToLife returns.
    Manager(SourceOf<PlaceholderAB>(Set({flag})));
    EXPECT_TRUE(flag->Value());
    EXPECT_TRUE(ABManager::HasValidImplementation());
}

TEST_F(ABTest, WithoutUpdateOnInitializeTheValuesComeOneFrameAfterStart) {
    sdk().Settings().abSamples = {{"a", true}};
    BoolAB* flag = Flag("a", false, false);
    auto* source = SourceOf<PVLAB>(Set({flag}), false);
    Manager(source);
    auto& o = rt().CreateDormantObject("Setter", nullptr, *rt().ActiveScene());
    o.AddComponent<DelayedUpdate>()->source.Reset(source);
    rt().BringToLife(o);
    EXPECT_FALSE(flag->Value()) << "creation applies nothing";
    // The first frame runs Start, which only begins the wait; the second resumes the routine and
    // applies the sample.
    rt().StepFrames(1);
    EXPECT_FALSE(flag->Value()) << "the update waits a frame after its start";
    rt().StepFrames(1);
    EXPECT_TRUE(flag->Value());
}

// A null source is accepted: the manager still comes to life, the static accessors report that
// nothing is there, and the log names the object and its type.
TEST_F(ABTest, AManagerWithoutASourceSaysSo) {
    Manager(nullptr);
    EXPECT_FALSE(ABManager::HasValidImplementation());
    EXPECT_EQ(ABManager::Implementation(), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "AB (Quenlo.ABVariables.ABManager)'s ABImplementation field is invalid."));
}

}  // namespace
