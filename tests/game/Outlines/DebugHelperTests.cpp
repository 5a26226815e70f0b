// The frame-rate display's figures and bounded memory, the helper mesh hidden on play and the kill plane.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "src/game/Outlines/FPSDisplay.h"
#include "src/game/Outlines/SceneHelpers.h"
#include "tests/Quenlo.Utils/Components/SceneTest.h"

using engine::SceneObject;
using engine::ui::Text;

namespace {

// Runs the debug helpers on a stepped runtime and reads back what they leave behind. The
// frame-rate tests build a display with zeroed waits and four labels, feed it steps of chosen
// length, and compare the label text and the recorded frame times. The first step must come before
// the list is cleared, so that the figures cover only the frames a test steps itself. The last
// test checks scene objects instead: a renderer switched off, and an object destroyed on entering
// a trigger.
class DebugHelperTest : public utilstest::SceneTest {
protected:
    FPSDisplay* Display() {
        SceneObject& o = Object("FPS");
        auto* display = o.AddComponent<FPSDisplay>();
        display->initializationIgnoreTime = 0.f;
        display->updateFPSInterval = 0.f;
        display->updateLowerValuesInterval = 0.f;
        for (auto* field :
             {&display->fpsValue, &display->averageValue, &display->tenPercentValue, &display->onePercentValue})
            field->Reset(Object("Label").AddComponent<Text>());
        rt().Step(1.0 / 60);  // its Start; the frames below are the ones it records
        display->allFrameTimes.clear();
        return display;
    }
    static std::string Shown(const engine::Ref<Text>& label) { return label.Get()->text; }
};

TEST_F(DebugHelperTest, FrameRateFiguresForAKnownSeries) {
    FPSDisplay* display = Display();
    for (int i = 0; i < 13; ++i) rt().Step(1.0 / 60);
    rt().Step(0.05);
    rt().Step(0.1);
    ASSERT_EQ(display->allFrameTimes.size(), 15u);
    EXPECT_EQ(Shown(display->fpsValue), "10.0") << "the last frame";
    // The steps sum to 13/60 + 0.05 + 0.1 = 0.3667 s, and 15 / 0.3667 = 40.9. Averaging the 15
    // separate rates would give a higher figure.
    EXPECT_EQ(Shown(display->averageValue), "40.9") << "15 / (13/60 + 0.15)";
    // The longest frames are 0.1 and 0.05, mean 0.075 s, so 1 / 0.075 = 13.3. A tenth of 15 is
    // 1.5, counted as 2 frames; a hundredth is 0.15, counted as 1.
    EXPECT_EQ(Shown(display->tenPercentValue), "13.3") << "the 2 longest of 15";
    EXPECT_EQ(Shown(display->onePercentValue), "10.0") << "the longest";
    // The result is a rate, not a time: the mean of 0.5 and 0.25 is 0.375 s, and 1 / 0.375 = 8/3.
    EXPECT_FLOAT_EQ(FPSDisplay::GetMean({0.5f, 0.25f}), 8.f / 3.f);
}

TEST_F(DebugHelperTest, FrameRateMemoryStaysBoundedAndWorstFramesAgeOut) {
    FPSDisplay* display = Display();
    rt().Step(0.5);
    display->updateLowerValuesInterval = 1e9f;  // sort only at the end: the figures cover the kept frames
    for (int i = 0; i < 100000; ++i) rt().Step(1.0 / 60);
    EXPECT_EQ(display->allFrameTimes.size(), FPSDisplay::kKeptFrames);
    EXPECT_LE(display->allFrameTimes.capacity(), FPSDisplay::kKeptFrames);
    display->updateLowerValuesInterval = 0.f;
    rt().Step(1.0 / 60);
    EXPECT_EQ(Shown(display->onePercentValue), "60.0") << "the half-second frame fell out of the ring";
}

TEST_F(DebugHelperTest, HelperMeshesHideAndTheKillPlaneDestroysWhatEnters) {
    SceneObject& helper = Object("Spawn marker");
    auto* renderer = helper.AddComponent<engine::MeshRenderer>();
    helper.AddComponent<HideMyMeshOnPlay>();
    // Checked without a step: the renderer is already off when AddComponent returns.
    EXPECT_FALSE(renderer->Enabled());

    SceneObject& plane = Object("Kill plane");
    auto* volume = plane.AddComponent<engine::BoxCollider>();
    volume->SetTrigger(true);
    volume->SetSize(engine::Vec3(10, 1, 10));
    plane.AddComponent<KillPlane>();
    // The volume is 1 high around y = 0, so a centre at 0.2 lies inside it, while the object at y
    // = 5 is well clear. The Ref reads null once its object is destroyed.
    engine::Ref<SceneObject> box = &Object("Box", engine::Vec3(0, 0.2f, 0));
    box->AddComponent<engine::BoxCollider>();
    engine::Ref<SceneObject> away = &Object("Away", engine::Vec3(0, 5, 0));
    away->AddComponent<engine::BoxCollider>();
    rt().StepFrames(3, 0.02);
    EXPECT_EQ(box.Get(), nullptr);
    EXPECT_NE(away.Get(), nullptr);
    EXPECT_NE(plane.GetComponent<KillPlane>(), nullptr);
}

}  // namespace
