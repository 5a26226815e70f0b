// The animator parameter setter: clip events relayed to its authored lists, and the clip player it starts.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Utils/Components/AnimatorParameterSetter.h"

namespace {

class ParameterSetterTest : public engine::testing::RuntimeTest {
protected:
    ParameterSetterTest() { rt().CreateScene("Main"); }
};

// The clip's event names its target method as text. RaiseEvent2 must raise the second list only,
// so one counter moves and the other stays at 0.
TEST_F(ParameterSetterTest, RelaysClipEventsAndPlaysTheClipPlayer) {
    auto& o = rt().CreateObject("Relay");
    auto* player = o.AddComponent<engine::Animation>();
    // With automatic play off, PlayAnimation is the one thing here that starts the clip, so
    // IsPlaying proves that the call worked.
    player->playAutomatically = false;
    engine::AnimationClip pop;
    pop.name = "Pop";
    engine::AnimationEvent atHalf;
    atHalf.time = 0.5f;
    atHalf.method = "RaiseEvent2";
    pop.events.push_back(atHalf);
    player->clips.push_back(pop);
    auto* setter = o.AddComponent<Quenlo::Humbleton::AnimatorParameterSetter>();
    int second = 0, first = 0;
    Keep(setter->animatorEvent.AddListener([&] { ++first; }));
    Keep(setter->animatorEvent2.AddListener([&] { ++second; }));

    setter->PlayAnimation();
    EXPECT_TRUE(player->IsPlaying("Pop"));
    // 0.6 seconds carries the clip past its event at 0.5 once.
    rt().StepSeconds(0.6);
    EXPECT_EQ(second, 1) << "the clip's event reached RaiseEvent2";
    EXPECT_EQ(first, 0);
    auto& plain = *rt().CreateObject("Plain").AddComponent<Quenlo::Humbleton::AnimatorParameterSetter>();
    // There is nothing to compare: the test passes if the call returns without a clip player on
    // the object.
    plain.PlayAnimation();  // no clip player: nothing
}

}  // namespace
