// Screen indicators: placed at their owner's screen point each frame, hidden while they should not show,
// clamped inside the screen or shown only off screen; the canvas's clumping pass; and an indicator that
// goes with its owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Testing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/game/UI/IndicatorCanvas.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace {

using Quenlo::Tillbrook::Singletons::EUpdateMethod;
using Quenlo::Tillbrook::UI::IndicatorCanvas;
using Quenlo::Tillbrook::UI::SpawnIndicatorInCanvas;

// Drives a small runtime with a camera, a scaled canvas and an indicator canvas, then checks where
// spawned indicators land and when they show. A spawned owner creates its own indicator under the
// canvas; stepping the runtime lets the component reposition or hide it, and the tests read the
// result back through the owner. Clumping is a separate pass over the same anchored positions, off
// until a test turns it on. Checks on position therefore come after a step, never straight after a
// change to the owner.
constexpr double kFrame = 0.02;

class IndicatorTest : public engine::testing::RuntimeTest {
protected:
    // The canvas is scaled by 2, so the 1080 by 1920 screen measures 540 by 960 in canvas units,
    // the unit the expected anchored positions are in. The template is dormant: it serves as the
    // source for indicators and is not one itself.
    IndicatorTest() {
        rt().CreateScene("Main");
        engine::Screen::SetSize(1080, 1920);
        auto& cameraObject = rt().CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<engine::Camera>();  // at the origin, looking along +z

        auto& canvasObject = rt().CreateObject("Indicators");
        canvas = canvasObject.AddComponent<engine::ui::Canvas>();
        canvas->SetScaleFactor(2.f);
        indicators = canvasObject.AddComponent<IndicatorCanvas>();
        indicatorTemplate = &rt().CreateDormantObject("Arrow", nullptr, *rt().ActiveScene());
        indicatorTemplate->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({100.f, 40.f});
    }
    // Tears the runtime down here, while this fixture's members still exist; left to the base
    // class, it would happen after they are gone.
    ~IndicatorTest() override { runtime_.reset(); }

    // An indicator owned by "<name>" under a parent "Shelf".
    SpawnIndicatorInCanvas* Spawn(const std::string& name, engine::Vec3 at, bool visible = true) {
        auto& parent = rt().CreateObject("Shelf");
        auto& o = rt().CreateObject(name, &parent.GetTransform());
        o.GetTransform().SetPosition(at);
        // Kept inactive while the component is set up, so that it starts with its template and
        // visibility already in place. Without a template at that moment it disables itself and
        // makes no indicator.
        o.SetActive(false);
        auto* s = o.AddComponent<SpawnIndicatorInCanvas>();
        s->indicatorTemplate.Reset(indicatorTemplate);
        s->shouldBeVisible = visible;
        o.SetActive(true);
        return s;
    }

    static engine::Vec3 At(SpawnIndicatorInCanvas* s) { return s->Indicator()->AnchoredPosition3D(); }
    static bool Shown(SpawnIndicatorInCanvas* s) { return s->Indicator()->Owner().ActiveSelf(); }

    engine::ui::Canvas* canvas = nullptr;
    IndicatorCanvas* indicators = nullptr;
    engine::SceneObject* indicatorTemplate = nullptr;
};

TEST_F(IndicatorTest, AnIndicatorSitsAtItsOwnersScreenPointLessHalfItsSizeOnTheScaledCanvas) {
    auto* s = Spawn("Icon", {0.f, 0.f, 10.f});
    ASSERT_NE(s->Indicator(), nullptr);
    EXPECT_EQ(s->Indicator()->Owner().Name(), "Shelf's Indicator");
    EXPECT_EQ(s->Indicator()->Owner().GetTransform().Parent(), &indicators->Owner().GetTransform());
    rt().Step(kFrame);
    // The screen centre (540, 960) on a canvas scaled by 2, less (50, 20).
    EXPECT_NEAR(At(s).x, 220.f, 0.01f);
    EXPECT_NEAR(At(s).y, 460.f, 0.01f);
    EXPECT_TRUE(Shown(s));

    s->Owner().GetTransform().SetPosition({1.f, 0.f, 10.f});
    rt().Step(kFrame);
    EXPECT_GT(At(s).x, 220.5f) << "follows its owner each frame";
    s->SetShouldBeVisible(false);
    rt().Step(kFrame);
    EXPECT_FALSE(Shown(s));
}

TEST_F(IndicatorTest, VisibilityAndClampingFollowWhereTheOwnerIs) {
    struct Case {
        const char* what;
        engine::Vec3 owner;
        bool visible, onlyOffScreen, alwaysInScreen;
        bool shown;
        float x;  // < -1e8: not checked
    };
    // Lies below the -1e8 cut-off tested in the loop, so a row holding it has its visibility
    // checked but not its position.
    constexpr float any = -1e9f;
    const Case cases[] = {
        {"should not be visible, on screen", {0.f, 0.f, 10.f}, false, false, false, false, any},
        {"should not be visible, off screen", {-100.f, 0.f, 10.f}, false, true, true, false, any},
        {"on screen, shown anywhere", {0.f, 0.f, 10.f}, true, false, false, true, 220.f},
        {"on screen, only off screen", {0.f, 0.f, 10.f}, true, true, false, false, any},
        {"far left, only off screen", {-100.f, 0.f, 10.f}, true, true, false, true, any},
        {"far left, clamped", {-100.f, 0.f, 10.f}, true, true, true, true, 0.f},
        {"far right, clamped", {100.f, 0.f, 10.f}, true, false, true, true, 515.f},
        {"behind the camera counts as off screen", {0.f, 0.f, -10.f}, true, true, false, true, any},
        // Behind, the bounds swap: a point left of the upper bound goes to it, the opposite edge.
        {"behind and left, clamped to the right", {-1.f, 0.f, -10.f}, true, true, true, true, 515.f},
    };
    for (const Case& c : cases) {
        auto* s = Spawn(c.what, c.owner, c.visible);
        // These two flags are set after the owner has been activated, so the component must read
        // them during the step and not just when it starts.
        s->onlyShowWhenOffScreen = c.onlyOffScreen;
        s->alwaysInScreen = c.alwaysInScreen;
        rt().Step(kFrame);
        EXPECT_EQ(Shown(s), c.shown) << c.what;
        if (c.x > -1e8f) {
            EXPECT_NEAR(At(s).x, c.x, 0.01f) << c.what;
        }
        // Removes the owner before the next row spawns its own, so the rows do not pile up on the
        // canvas.
        rt().Destroy(&s->Owner());
    }
}

TEST_F(IndicatorTest, ClumpingStacksEarlierIndicatorsOntoLaterAnchorsNearThem) {
    std::vector<SpawnIndicatorInCanvas*> spawned;
    for (int i = 0; i < 4; ++i) {
        spawned.push_back(Spawn("Icon" + std::to_string(i), {0.f, 0.f, 10.f}));
        // With Manual the step does not move the indicator back to its owner's screen point. The x
        // values placed by hand therefore stay until clumping changes them.
        spawned.back()->updateMethod = EUpdateMethod::Manual;
    }
    auto place = [&](std::vector<float> xs) {
        // Fills from the first indicator on; the list must not be longer than the four spawned
        // ones, as the index is not checked.
        for (size_t i = 0; i < xs.size(); ++i) spawned[i]->Indicator()->SetAnchoredPosition3D({xs[i], 5.f, 0.f});
    };
    auto xs = [&] {
        std::vector<float> out;
        for (auto* s : spawned) out.push_back(At(s).x);
        return out;
    };
    place({0.f, 30.f, 60.f, 500.f});
    rt().Step(kFrame);
    EXPECT_EQ(xs(), (std::vector<float>{0.f, 30.f, 60.f, 500.f})) << "off by default";

    indicators->clumpTogetherIndicators = true;
    rt().Step(kFrame);
    // Indicator 1 at 30 moves onto its later neighbour at 60. Indicator 0 is 60 away from that
    // anchor and stays at 0, and the one at 500 is out of reach of the rest.
    EXPECT_EQ(xs(), (std::vector<float>{0.f, 60.f, 60.f, 500.f}));

    spawned[2]->clumpThisIndicator = false;  // no longer an anchor; 1 may still anchor 0
    place({0.f, 30.f, 60.f, 500.f});
    rt().Step(kFrame);
    // With indicator 2 out of the clumping, 1 keeps its 30 and becomes the anchor for 0, which
    // moves from 0 to 30. Indicator 2 itself stays at 60.
    EXPECT_EQ(xs(), (std::vector<float>{30.f, 30.f, 60.f, 500.f}));
}

// Spawned indicators used to stay on the canvas for the rest of the run after their owner was gone.
TEST_F(IndicatorTest, AnIndicatorGoesWithItsOwner) {
    auto* kept = Spawn("Kept", {0.f, 0.f, 10.f});
    auto* gone = Spawn("Gone", {0.f, 0.f, 10.f});
    // The reference turns false once the object is destroyed, which a plain pointer could not
    // show.
    engine::Ref<engine::SceneObject> indicator(&gone->Indicator()->Owner());
    ASSERT_EQ(indicators->SpawnedIndicators().size(), 2u);
    rt().Destroy(&gone->Owner());
    rt().Step(kFrame);
    // After one step the indicator may be either destroyed or just inactive; the second step must
    // have destroyed it.
    ASSERT_TRUE(!indicator || !indicator->ActiveSelf()) << "hidden at once";
    rt().Step(kFrame);
    EXPECT_FALSE(indicator) << "destroyed with its owner";
    ASSERT_EQ(indicators->SpawnedIndicators().size(), 1u);
    EXPECT_EQ(indicators->SpawnedIndicators()[0].Get(), kept);
    EXPECT_TRUE(Shown(kept));
}

TEST_F(IndicatorTest, WithoutATemplateOrACanvasNoIndicatorIsMade) {
    // Spawn copies this pointer into the component, so clearing it first yields an owner with no
    // template.
    indicatorTemplate = nullptr;
    auto* s = Spawn("NoTemplate", {0.f, 0.f, 10.f});
    EXPECT_FALSE(s->Enabled());
    EXPECT_EQ(s->Indicator(), nullptr);
    EXPECT_TRUE(indicators->SpawnedIndicators().empty());
}

}  // namespace
