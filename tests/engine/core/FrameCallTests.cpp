// Each per-frame call reaches a behaviour at most once a frame (or once a fixed step), even when it is
// switched off and on again around its call, and Start comes before its first FixedUpdate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"

using namespace engine;

namespace {

enum class Phase { Update, LateUpdate, FixedUpdate };
enum class Cycle { Object, Behaviour };

struct Counted : Behaviour {
    std::vector<std::string>* log = nullptr;
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    void Start() override { log->push_back("Start"); }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override {
        ++fixedUpdates;
        log->push_back("FixedUpdate");
    }
};

// Switches its target off and on again in one phase, as a pool's release and reuse does.
struct Cycler : Behaviour {
    Counted* target = nullptr;
    Phase phase = Phase::Update;
    Cycle cycle = Cycle::Object;
    void Update() override { Run(Phase::Update); }
    void LateUpdate() override { Run(Phase::LateUpdate); }
    void FixedUpdate() override { Run(Phase::FixedUpdate); }
    void Run(Phase p) {
        if (p != phase || !target) return;
        if (cycle == Cycle::Object) {
            target->Owner().SetActive(false);
            target->Owner().SetActive(true);
        } else {
            target->SetEnabled(false);
            target->SetEnabled(true);
        }
    }
};

struct CycleCase {
    const char* name;
    Phase phase;
    Cycle cycle;
    bool cyclerFirst;  // the target is cycled before its own call in that phase
    int callsInFrame;  // the target's calls of that phase in the frame it is cycled
};

class FrameCalls : public engine::testing::RuntimeTest, public ::testing::WithParamInterface<CycleCase> {
protected:
    std::vector<std::string> log;
};

int CallsOf(const Counted& c, Phase p) {
    return p == Phase::Update ? c.updates : p == Phase::LateUpdate ? c.lateUpdates : c.fixedUpdates;
}

TEST_P(FrameCalls, AtMostOnceAFrameAndOneEnabledDuringAPhaseWaits) {
    const CycleCase& c = GetParam();
    auto makeTarget = [&] {
        auto* t = rt().CreateObject("Target").AddComponent<Counted>();
        t->log = &log;
        return t;
    };
    Counted* target = nullptr;
    Cycler* cycler = nullptr;
    if (!c.cyclerFirst) target = makeTarget();
    cycler = rt().CreateObject("Cycler").AddComponent<Cycler>();
    if (c.cyclerFirst) target = makeTarget();
    rt().Step(0.02);  // both started and in the phases
    cycler->phase = c.phase;
    cycler->cycle = c.cycle;
    cycler->target = target;
    int before = CallsOf(*target, c.phase);
    rt().Step(0.02);  // one fixed step
    EXPECT_EQ(CallsOf(*target, c.phase) - before, c.callsInFrame);
    cycler->target = nullptr;
    before = CallsOf(*target, c.phase);
    rt().Step(0.02);
    EXPECT_EQ(CallsOf(*target, c.phase) - before, 1) << "back in the phase the frame after";
}

const CycleCase kCycleCases[] = {
    {"UpdateObjectAfterItsCall", Phase::Update, Cycle::Object, false, 1},
    {"UpdateBehaviourAfterItsCall", Phase::Update, Cycle::Behaviour, false, 1},
    {"UpdateObjectBeforeItsCall", Phase::Update, Cycle::Object, true, 0},
    {"UpdateBehaviourBeforeItsCall", Phase::Update, Cycle::Behaviour, true, 0},
    {"LateUpdateObjectAfterItsCall", Phase::LateUpdate, Cycle::Object, false, 1},
    {"LateUpdateBehaviourAfterItsCall", Phase::LateUpdate, Cycle::Behaviour, false, 1},
    {"FixedUpdateObjectAfterItsCall", Phase::FixedUpdate, Cycle::Object, false, 1},
    {"FixedUpdateBehaviourAfterItsCall", Phase::FixedUpdate, Cycle::Behaviour, false, 1},
    {"FixedUpdateObjectBeforeItsCall", Phase::FixedUpdate, Cycle::Object, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Cycles, FrameCalls, ::testing::ValuesIn(kCycleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameCalls, StartComesBeforeTheFirstFixedUpdate) {
    rt().Step(0.02);
    auto* made = rt().CreateObject("Made").AddComponent<Counted>();
    made->log = &log;
    rt().Step(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"Start", "FixedUpdate"}));
    EXPECT_EQ(made->updates, 1);
}

}  // namespace
