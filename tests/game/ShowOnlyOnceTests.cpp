// A panel shown only once: the pause while it is open, the stored flag, and its close button.
#include <gtest/gtest.h>

#include "engine/testing/Testing.h"
#include "engine/ui/Button.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Utils/StateMachine/StateMachine.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/game/ShowOnlyOnce.h"

using engine::SceneObject;
using Quenlo::Utils::States::StateMachineAnchor;

namespace {

// Drives a panel with real button presses and a two-state level machine, and reads results from
// object activity, the active state and the stored flag. Build assembles the machine's anchor and
// then the panel, and has to run again after each Restart, because the panel and button pointers
// belong to the scene it made. The flag is the one thing expected to outlast a restart, and it is
// written when the panel closes, not when it opens.
class ShowOnlyOnceTest : public engine::testing::RuntimeTest {
protected:
    // Both objects stay dormant until their fields are filled, so the anchor wakes with its
    // machine listed and the panel with its id, pause option and button already set. The anchor
    // comes to life first, since the panel's pause goes through it.
    void Build() {
        rt().CreateScene("Main");
        auto* machine = rt().CreateAsset<Quenlo::Utils::States::StateMachine>("Levels");
        auto* resume = rt().CreateAsset<Quenlo::Levels::ResumeState>("Resume");
        auto* pause = rt().CreateAsset<Quenlo::Levels::PauseState>("Pause");
        for (Quenlo::Utils::States::State* s :
             {static_cast<Quenlo::Utils::States::State*>(resume), static_cast<Quenlo::Utils::States::State*>(pause)}) {
            s->Initialize(machine);
            machine->states.emplace_back(s);
        }
        SceneObject& run = rt().CreateDormantObject("Run", nullptr, *rt().ActiveScene());
        run.AddComponent<StateMachineAnchor>()->machines.emplace_back(machine);
        rt().BringToLife(run);

        SceneObject& o = rt().CreateDormantObject("Offer", nullptr, *rt().ActiveScene());
        // Content has to be the first child created, because ContentShown reads child 0. It starts
        // hidden, so a visible Content proves that Show did it.
        rt().CreateDormantObject("Content", &o.GetTransform(), *rt().ActiveScene()).SetActive(false);
        SceneObject& close = rt().CreateDormantObject("Close", &o.GetTransform(), *rt().ActiveScene());
        close.SetActive(false);
        button = close.AddComponent<engine::ui::Button>();
        panel = o.AddComponent<Quenlo::Tillbrook::ShowOnlyOnce>();
        panel->persistentId = "OfferShown";
        panel->pauseGameDuringShow = true;
        panel->hideButton.Reset(button);
        rt().BringToLife(o);
    }
    bool ContentShown() const { return panel->GetTransform().Child(0)->Owner().ActiveSelf(); }

    Quenlo::Tillbrook::ShowOnlyOnce* panel = nullptr;
    engine::ui::Button* button = nullptr;
};

TEST_F(ShowOnlyOnceTest, TheFirstShowPausesItsCloseResumesAndLaterShowsDoNothing) {
    Build();
    int pauses = 0, resumes = 0;
    // The counters catch a repeated pause or resume, which the active state alone would not
    // reveal.
    auto p = Quenlo::Levels::PauseState::OnPause.Add([&] { ++pauses; });
    auto r = Quenlo::Levels::ResumeState::OnResume.Add([&] { ++resumes; });

    panel->Show();
    EXPECT_TRUE(ContentShown());
    EXPECT_TRUE(StateMachineAnchor::IsActive<Quenlo::Levels::PauseState>());
    EXPECT_FALSE(panel->HasAlreadyShown()) << "opening does not mark it";

    button->Press();  // the close button is the panel's Hide
    EXPECT_FALSE(ContentShown());
    EXPECT_TRUE(StateMachineAnchor::IsActive<Quenlo::Levels::ResumeState>());
    EXPECT_TRUE(panel->HasAlreadyShown());

    // The flag is set now, so neither call may do anything. Hide matters too: resuming again would
    // raise the second counter to 2.
    panel->Show();
    panel->Hide();
    EXPECT_FALSE(ContentShown());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    // The events are class-wide and the handlers hold references to local counters, so they must
    // be detached before this test returns.
    Quenlo::Levels::PauseState::OnPause.Remove(p);
    Quenlo::Levels::ResumeState::OnResume.Remove(r);
}

TEST_F(ShowOnlyOnceTest, TheFlagSurvivesARestartButAPanelLeftOpenIsShownAgain) {
    Build();
    panel->Show();
    Restart();
    Build();
    panel->Show();
    EXPECT_TRUE(ContentShown()) << "left open when the game quit: shown again";
    // This close stores the flag, so the Show after the next restart leaves the content hidden and
    // the game unpaused.
    panel->Hide();
    Restart();
    Build();
    panel->Show();
    EXPECT_FALSE(ContentShown());
    EXPECT_FALSE(StateMachineAnchor::IsActive<Quenlo::Levels::PauseState>());
}

}  // namespace
