// The designer tween component: authored steps, play on enable, play / rewind / restart, completion, and
// fades and colour steps of canvas groups and graphics.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Something with an alpha, as a canvas group would offer.
class Fader : public Behaviour, public AlphaTarget {
public:
    float alpha = 1.f;
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

}  // namespace

ENGINE_REGISTER_TYPE(Fader, "Tests.Fader", engine::Behaviour)

namespace {

constexpr double kFrame = 0.02;

// Resolves the ids named in JSON from a map filled by each test, and collects read errors so a
// test can assert there were none. The pointers are borrowed. The transparent comparator lets
// FindById look up a string_view without building a std::string.
struct Ids : ReadContext {
    std::map<std::string, Object*, std::less<>> objects;
    std::vector<std::string> errors;
    Object* FindById(std::string_view id) override {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second;
    }
    // The prefix is the reader's current place in the JSON, so a failed read shows which field was
    // wrong.
    void Error(std::string_view reason) override { errors.push_back(Pointer() + ": " + std::string(reason)); }
};

class TweenPlayerTest : public engine::testing::RuntimeTest {
protected:
    // A button with a player whose fields come from JSON, as a scene load gives them.
    TweenPlayer* Authored(const char* json) {
        Scene& scene = rt().CreateScene("Test");
        // Both objects stay dormant until the fields are read. A player that came alive earlier
        // would be enabled with its default fields, before playOnEnable and the steps had arrived.
        panel = &rt().CreateDormantObject("Panel", nullptr, scene);
        panel->AddComponent<Fader>();
        auto& button = rt().CreateDormantObject("Button", &panel->GetTransform(), scene);
        const TypeInfo* type = TypeRegistry::Find("TweenPlayer");
        EXPECT_NE(type, nullptr);
        auto made = type->CreateAs<TweenPlayer>();
        // The raw pointer is taken before the move, because AddComponent takes over the owning
        // pointer.
        TweenPlayer* player = made.get();
        button.AddComponent(std::move(made));
        Ids ids;
        ids.objects["panel"] = panel;
        detail::ReadFieldObject(type->AllFields(), player, Json::parse(json), ids);
        EXPECT_TRUE(ids.errors.empty()) << (ids.errors.empty() ? "" : ids.errors[0]);
        // Bringing the parent to life covers the button below it as well, so a player with
        // playOnEnable is already playing when this returns.
        rt().BringToLife(*panel);
        return player;
    }
    // Null until Authored has run, so tests call Authored before they look for the Fader.
    SceneObject* panel = nullptr;
};

// The scale names no target and so acts on the player's own button, while the fade acts on the
// panel and takes its alpha from the x of endValue. The fade's 0.1 s delay plus 0.1 s duration
// ends at 0.2 s, the same moment as the scale.
const char* kPopIn = R"({
    "playOnEnable": true,
    "steps": [
        {"type": "Scale", "endValue": [2, 2, 2], "duration": 0.2, "ease": "Linear"},
        {"type": "Fade", "target": "panel", "endValue": [0, 0, 0], "duration": 0.1, "delay": 0.1, "ease": "Linear"}
    ]
})";

TEST_F(TweenPlayerTest, AuthoredStepsPlayOnEnableAndCompleteTogether) {
    TweenPlayer* player = Authored(kPopIn);
    int completed = 0;
    Keep(player->OnComplete.Add([&] { ++completed; }));
    Transform& button = player->GetTransform();
    auto* fader = panel->GetComponent<Fader>();
    EXPECT_TRUE(player->IsPlaying());

    // Five frames make 0.1 s, half of the scale's 0.2 s, so x is 1 + (2 - 1) * 0.5 = 1.5. The fade
    // has only just used up its delay.
    rt().StepSeconds(0.1, kFrame);
    EXPECT_NEAR(button.LocalScale().x, 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(fader->alpha, 1.f) << "the fade waits for its delay";
    // The total is now 0.3 s, past the end of both steps, so the end values are compared without
    // the wider tolerance. Two steps finishing still make one completion call.
    rt().StepSeconds(0.2, kFrame);
    EXPECT_FLOAT_EQ(button.LocalScale().x, 2.f);
    EXPECT_FLOAT_EQ(fader->alpha, 0.f);
    EXPECT_TRUE(player->IsComplete());
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenPlayerTest, RewindGoesBackToTheStartAndPlayRunsAgain) {
    TweenPlayer* player = Authored(kPopIn);
    Transform& button = player->GetTransform();
    auto* fader = panel->GetComponent<Fader>();
    rt().StepSeconds(0.4, kFrame);

    // Rewind writes the start values itself, which is why both are checked before another frame
    // runs.
    player->Rewind();
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(fader->alpha, 1.f);
    rt().StepSeconds(0.4, kFrame);
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.f) << "a rewound player waits";

    player->Play();
    rt().StepSeconds(0.1, kFrame);
    player->Pause();
    float paused = button.LocalScale().x;
    // More time than the whole animation takes passes here, so a pause that did not hold would
    // show up as a scale of 2.
    rt().StepSeconds(0.3, kFrame);
    EXPECT_FLOAT_EQ(button.LocalScale().x, paused);
    player->Play();
    rt().StepSeconds(0.3, kFrame);
    EXPECT_FLOAT_EQ(button.LocalScale().x, 2.f) << "resumed to its end";

    player->Play();  // a completed player plays from the start again
    rt().StepSeconds(0.1, kFrame);
    EXPECT_NEAR(button.LocalScale().x, 1.5f, 1e-3f);
    // Unlike Play on a paused player, Restart drops the progress made so far: the scale is back at
    // 1 before any frame is stepped.
    player->Restart();
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.f);
}

TEST_F(TweenPlayerTest, AFadeWithoutAlphaIsReportedAndSkipped) {
    // The fade has no target, so it falls on the button, which carries no Fader. The move after it
    // shows that one unusable step does not hold back the others.
    TweenPlayer* player = Authored(R"({"steps": [{"type": "Fade", "duration": 0.1},
                                                 {"type": "LocalMove", "endValue": [0, 1, 0], "duration": 0.1}]})");
    EXPECT_FALSE(player->IsPlaying()) << "not played on enable unless asked";
    player->Play();
    // The warning comes from Play itself, as no frame has been stepped since. Steps are counted
    // from zero.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "step 0 fades 'Button', which has no alpha"));
    rt().StepSeconds(0.2, kFrame);
    EXPECT_FLOAT_EQ(player->GetTransform().LocalPosition().y, 1.f);
    EXPECT_TRUE(player->IsComplete());
}

TEST_F(TweenPlayerTest, DestroyingThePlayerStopsStepsOnOtherObjects) {
    TweenPlayer* player = Authored(kPopIn);
    auto* fader = panel->GetComponent<Fader>();
    // At 0.14 s the fade is 0.04 s into its 0.1 s, which puts alpha near 0.6, so it is caught
    // part-way.
    rt().StepSeconds(0.14, kFrame);
    float alpha = fader->alpha;
    EXPECT_LT(alpha, 1.f);
    // Only the player component goes. The panel and the button both live on, so nothing but the
    // player's own clean-up can stop these steps.
    rt().DestroyImmediate(player);
    rt().StepSeconds(0.3, kFrame);
    EXPECT_FLOAT_EQ(fader->alpha, alpha);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenPlayerTest, AnAuthoredFadeOfACanvasGroupPlaysAndAColourStepTintsAGraphic) {
    Scene& scene = rt().CreateScene("Screens");
    SceneObject& screen = rt().CreateDormantObject("Screen", nullptr, scene);
    auto* group = screen.AddComponent<ui::CanvasGroup>();
    auto* background = screen.AddComponent<ui::Image>();
    SceneObject& label = rt().CreateDormantObject("Label", &screen.GetTransform(), scene);
    auto* labelImage = label.AddComponent<ui::Image>();
    SceneObject& icon = rt().CreateDormantObject("Icon", &screen.GetTransform(), scene);
    auto* iconImage = icon.AddComponent<ui::Image>();
    SceneObject& button = rt().CreateDormantObject("Close", &screen.GetTransform(), scene);
    auto* player = button.AddComponent<TweenPlayer>();
    Ids ids;
    // The ids are set up by hand here because this test needs three targets, where Authored offers
    // only the panel.
    ids.objects = {{"screen", &screen}, {"label", &label}, {"icon", &icon}};
    detail::ReadFieldObject(TypeRegistry::Find("TweenPlayer")->AllFields(), player, Json::parse(R"({
        "playOnEnable": true,
        "steps": [
            {"type": "Fade", "target": "screen", "endValue": [0, 0, 0], "duration": 0.2, "ease": "Linear"},
            {"type": "Fade", "target": "icon", "endValue": [0.5, 0, 0], "duration": 0.2, "ease": "Linear"},
            {"type": "Color", "target": "label", "endColor": "#FF0000FF", "duration": 0.2, "ease": "Linear"}
        ]})"),
                            ids);
    // The message is evaluated only when the assertion fails, and then the list has at least one
    // entry to index.
    ASSERT_TRUE(ids.errors.empty()) << ids.errors[0];
    rt().BringToLife(screen);

    // Halfway through 0.2 s the group has gone from 1 to 0.5, the icon from 1 towards 0.5 and so
    // to 0.75, and the label's green from 1 to 0.5 on its way from white to red.
    rt().StepSeconds(0.1, kFrame);
    // The panel's group fades, so the whole panel does; its own graphic keeps its colour.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    // The screen has both a group and an image, and the fade picks the group. Fading both would
    // apply the opacity twice to the background.
    EXPECT_FLOAT_EQ(background->color.a, 1.f);
    EXPECT_NEAR(ui::CanvasGroup::Effective(label).alpha, 0.5f, 1e-3f);
    // Without a group, a graphic fades itself; a colour step tints it.
    EXPECT_NEAR(iconImage->color.a, 0.75f, 1e-3f);
    EXPECT_NEAR(labelImage->color.g, 0.5f, 1e-3f);
    rt().StepSeconds(0.15, kFrame);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FLOAT_EQ(labelImage->color.r, 1.f);
    EXPECT_FLOAT_EQ(labelImage->color.g, 0.f);
    EXPECT_FLOAT_EQ(iconImage->color.a, 0.5f);
    EXPECT_TRUE(player->IsComplete());
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "skipped"));

    // Rewound, the panel is seen again.
    player->Rewind();
    // These are the values from before the first play, not the ends of the steps.
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_EQ(labelImage->color, Color::White());
    EXPECT_FLOAT_EQ(iconImage->color.a, 1.f);
}

TEST_F(TweenPlayerTest, AColourStepOnSomethingWithoutColourIsReportedAndSkipped) {
    // The button has no graphic to tint. As in the fade case, the report is made when Play is
    // called.
    TweenPlayer* player = Authored(R"({"steps": [{"type": "Color", "duration": 0.1}]})");
    player->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "step 0 colours 'Button', which has no colour"));
}

}  // namespace
