// Fading screens and the HUD widgets that read the market day: the fade with its events, the countdown
// text, the settings toggle, the phase badge and the wave bar as customers come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Customers/CustomersFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/game/Singletons/TimerManager.h"
#include "src/game/UI/Hud/HudWidgets.h"
#include "src/game/UI/Hud/ScreenUI.h"
#include "src/game/UI/Hud/UIMarketPhase.h"
#include "src/game/UI/Hud/UIWaveProgress.h"

namespace {

using namespace Quenlo::Tillbrook::UI;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;

// Builds a screen on its own object and writes its four events into one journal, so a test can
// check both their order and that none came twice.
class ScreenTest : public engine::testing::RuntimeTest {
protected:
    // The object stays inactive until the durations and the start flag are set, because the
    // component reads them once activation runs its creation step. T lets a test build a class
    // derived from ScreenUI with the same parts.
    template <class T = ScreenUI>
    T& Screen(float show, float hide, bool startsHidden = false) {
        auto& o = rt().CreateObject("Screen");
        o.SetActive(false);
        o.AddComponent<engine::ui::RectTransform>();
        o.AddComponent<Canvas>();
        o.AddComponent<CanvasGroup>();
        auto* screen = o.AddComponent<T>();
        screen->showDuration = show;
        screen->hideDuration = hide;
        screen->startsHidden = startsHidden;
        o.SetActive(true);
        // The listeners are added after activation, so the journal leaves out whatever the screen
        // raised while it was being created.
        screen->OnAboutToShow.Add(&o, [this] { journal.push_back("about to show"); });
        screen->OnShown.Add(&o, [this] { journal.push_back("shown"); });
        screen->OnAboutToHide.Add(&o, [this] { journal.push_back("about to hide"); });
        screen->OnHidden.Add(&o, [this] { journal.push_back("hidden"); });
        return *screen;
    }
    // One frame is 0.1 seconds, so a fade of 0.5 seconds takes five frames and moves the alpha by
    // 0.2 in each.
    void Frames(int n) { rt().StepFrames(n, 0.1); }

    std::vector<std::string> journal;
};

TEST_F(ScreenTest, FadesInAndOutOverItsDurationsOnTheScaledClock) {
    auto& screen = Screen(0.5f, 0.25f, true);
    auto* group = screen.CanvasGroup();
    // The fade starts from the group's present alpha, so the test sets it to 0 to make the values
    // below exact.
    group->alpha = 0.f;
    EXPECT_FALSE(screen.Canvas()->Enabled()) << "starts hidden";
    EXPECT_FALSE(screen.IsVisible());

    screen.Show();
    // The first event and the enabled canvas come from the call itself, before any frame has run;
    // the alpha moves only with the frames.
    EXPECT_EQ(journal, std::vector<std::string>{"about to show"});
    EXPECT_TRUE(screen.Canvas()->Enabled());
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    Frames(2);
    EXPECT_NEAR(group->alpha, 0.4f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(group->alpha, 0.8f, 1e-4f);
    // Five frames would be more than enough to finish the fade, which has one frame left, so an
    // unchanged alpha shows that the fade counts scaled time.
    engine::Time::SetTimeScale(0.f);
    Frames(5);
    EXPECT_NEAR(group->alpha, 0.8f, 1e-4f) << "a stopped clock freezes the fade";
    engine::Time::SetTimeScale(1.f);
    Frames(1);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_EQ(journal.back(), "shown");

    screen.Hide();
    Frames(1);
    // Hiding takes 0.25 seconds, so a frame of 0.1 takes away 0.4: 1 becomes 0.6, then 0.2, and
    // the third frame stops at 0 instead of going below it.
    EXPECT_NEAR(group->alpha, 0.6f, 1e-4f);
    screen.Show();  // still visible while fading out: ignored
    Frames(2);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FALSE(screen.Canvas()->Enabled());
    // An accepted second Show would have left another "about to show" here and turned the fade
    // around.
    EXPECT_EQ(journal, (std::vector<std::string>{"about to show", "shown", "about to hide", "hidden"}));
    screen.Hide();  // already hidden: nothing
    Frames(1);
    EXPECT_EQ(journal.size(), 4u);
}

// No frame is stepped in this test, so the end values and all four events have to come from inside
// Show and Hide.
TEST_F(ScreenTest, ZeroDurationsReachTheirEndStateWithinTheCall) {
    auto& screen = Screen(0.f, 0.f);
    // Show is ignored on a visible screen, so the alpha is lowered first to make this one count as
    // hidden.
    screen.CanvasGroup()->alpha = 0.f;
    screen.Show();
    EXPECT_FLOAT_EQ(screen.CanvasGroup()->alpha, 1.f);
    screen.Hide();
    EXPECT_FLOAT_EQ(screen.CanvasGroup()->alpha, 0.f);
    EXPECT_FALSE(screen.Canvas()->Enabled());
    EXPECT_EQ(journal, (std::vector<std::string>{"about to show", "shown", "about to hide", "hidden"}));
}

// Runs the toggle once for each value of the flag. Started shown, the screen goes shown, hidden,
// shown; started hidden, it goes hidden, shown, hidden.
TEST_F(ScreenTest, SettingsButtonShowsItsScreenAtCreationUnlessStartHiddenAndAlternatesOnPresses) {
    for (bool startHidden : {false, true}) {
        auto& screen = Screen(0.f, 0.f);
        // The screen is put in the opposite state to the one expected after creation, so a toggle
        // that did nothing when created would fail the first check.
        screen.CanvasGroup()->alpha = startHidden ? 1.f : 0.f;
        auto& o = rt().CreateObject("Settings");
        // The toggle acts on its screen as soon as it is activated, so the button, the screen and
        // the flag must be in place before that.
        o.SetActive(false);
        auto* button = o.AddComponent<engine::ui::Button>();
        auto* toggle = o.AddComponent<UISettingsButton>();
        toggle->button.Reset(button);
        toggle->settingsScreen.Reset(&screen);
        toggle->startHidden = startHidden;
        o.SetActive(true);
        EXPECT_EQ(screen.IsVisible(), !startHidden) << startHidden;
        button->Press();
        EXPECT_EQ(screen.IsVisible(), startHidden) << startHidden;
        button->Press();
        EXPECT_EQ(screen.IsVisible(), !startHidden) << startHidden;
    }
}

// Feeds the countdown through the timer's static event, so no time has to pass. The label must
// also be right before the first event, when it takes its text from the timer object made here.
TEST_F(ScreenTest, CountdownShowsWholeMinutesAndSeconds) {
    rt().CreateObject("Timer").AddComponent<Quenlo::Tillbrook::Singletons::TimerManager>();
    auto& o = rt().CreateObject("Countdown");
    o.SetActive(false);
    auto* label = o.AddComponent<engine::ui::Text>();
    o.AddComponent<UITimerText>()->timerText.Reset(label);
    o.SetActive(true);
    EXPECT_EQ(label->text, "00:00") << "shows the timer at creation";
    // Minutes run on past 59 because there is no hour field: 3725 seconds is 62 minutes and 5
    // seconds. 59.9 is cut down to 59, but 59.9996, less than a millisecond short of the minute,
    // counts as 60. Negative time shows as zero.
    const std::vector<std::pair<float, std::string>> cases = {{0.f, "00:00"},    {59.9f, "00:59"},   {60.f, "01:00"},
                                                              {125.4f, "02:05"}, {3599.f, "59:59"},  {3725.f, "62:05"},
                                                              {-0.5f, "00:00"},  {59.9996f, "01:00"}};
    for (auto& [seconds, text] : cases) {
        Quenlo::Tillbrook::Singletons::TimerManager::OnTimerChanged.Invoke(seconds, -1.f);
        EXPECT_EQ(label->text, text) << seconds;
    }
}

// Adds a customer manager to the customers fixture and builds the HUD widgets that follow it.
class BadgeTest : public customerstest::CustomersTest {
protected:
    BadgeTest() {
        // The template is dormant: it is there to be copied for each spawned customer and takes no
        // part in the scene itself.
        auto* templ = &rt().CreateDormantObject("Idle customer", nullptr, *rt().ActiveScene());
        templ->AddComponent<Quenlo::Tillbrook::Customers::Customer>()->shoppingCart.Reset(
            templ->AddComponent<Quenlo::Bank::Inventory>());
        manager = &Add<customerstest::CustomersManager>("Customers");
        manager->customerTemplates.emplace_back(templ);
        manager->spawnAreaCollider.Reset(spawnArea);
        // Two waves of two make a day of four customers. The counter's "04" and the slider's step
        // of 0.25 in the test below both follow from these two numbers.
        tuning->customerSpawnWaves.baseCustomersPerWave = 2;
        tuning->customerSpawnWaves.baseCustomerWavesPerDay = 2;
    }

    // Builds either widget with its parts assigned before activation. The alpha starts at 0, so a
    // widget that is visible later has shown itself.
    template <class T>
    T& Hud(const std::string& name) {
        auto& o = rt().CreateObject(name);
        o.SetActive(false);
        o.AddComponent<engine::ui::RectTransform>();
        o.AddComponent<Canvas>();
        o.AddComponent<CanvasGroup>()->alpha = 0.f;
        auto* widget = o.AddComponent<T>();
        // The two widgets have different fields, so the choice is made at compile time; an
        // ordinary if would not compile for either type.
        if constexpr (std::is_same_v<T, UIMarketPhase>) {
            widget->customerCounterText.Reset(Part<engine::ui::Text>(o, "Counter"));
            widget->openPhaseImage.Reset(Part<engine::ui::Image>(o, "Open"));
            widget->closedPhaseImage.Reset(Part<engine::ui::Image>(o, "Closed"));
        } else {
            widget->waveFillSlider.Reset(Part<engine::ui::Slider>(o, "Slider"));
            // Three markers are more than a day of two waves needs, which lets the test check that
            // the spare ones are switched off.
            for (int i = 0; i < 3; ++i) {
                widget->waveIcons.emplace_back(&rt().CreateObject("Icon", &o.GetTransform()));
                widget->waveFillImages.emplace_back(Part<engine::ui::Image>(o, "Fill"));
            }
        }
        o.SetActive(true);
        return *widget;
    }
    // Makes a child object under the widget and returns the component a widget field should point
    // at.
    template <class T>
    T* Part(engine::SceneObject& parent, const std::string& name) {
        auto& child = rt().CreateObject(name, &parent.GetTransform());
        child.AddComponent<engine::ui::RectTransform>();
        return child.AddComponent<T>();
    }

    customerstest::CustomersManager* manager = nullptr;
};

TEST_F(BadgeTest, BadgeAndWaveBarFollowThePhaseAndTheCustomers) {
    auto& badge = Hud<UIMarketPhase>("Badge");
    auto& bar = Hud<UIWaveProgress>("Waves");
    // The colours are read from the bar, so the test holds whatever defaults the widget has.
    const engine::Color on = bar.iconFillOnColor, off = bar.iconFillOffColor;
    Phases();  // Closed
    EXPECT_TRUE(badge.IsVisible());
    EXPECT_FALSE(badge.openPhaseImage->Enabled());
    EXPECT_TRUE(badge.closedPhaseImage->Enabled());
    EXPECT_FALSE(badge.customerCounterText->Enabled());
    EXPECT_FALSE(bar.IsVisible());

    Phases().SetCurrentMarketPhase(customerstest::EMarketPhase::Open);
    EXPECT_TRUE(badge.openPhaseImage->Enabled());
    EXPECT_FALSE(badge.closedPhaseImage->Enabled());
    EXPECT_TRUE(badge.customerCounterText->Enabled());
    // Two waves of two customers are expected today, and none has been spawned yet.
    EXPECT_EQ(badge.customerCounterText->text, "04");
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_FLOAT_EQ(bar.waveFillSlider->Value(), 0.f);
    // Two waves have one boundary between them, so only the first of the three markers is on.
    EXPECT_TRUE(bar.waveIcons[0]->ActiveSelf());
    EXPECT_FALSE(bar.waveIcons[1]->ActiveSelf()) << "markers only between the day's two waves";

    // These two customers make up the whole first wave. The counter goes down when customers
    // leave, not when they arrive.
    auto* first = manager->SpawnNewCustomer();
    manager->SpawnNewCustomer();
    EXPECT_EQ(badge.customerCounterText->text, "04") << "nobody has left yet";
    EXPECT_EQ(bar.waveFillImages[0]->color, off);
    first->CustomerLeaves();
    rt().StepFrames(1);
    EXPECT_EQ(badge.customerCounterText->text, "03");
    // One of the day's four customers has gone, which is a quarter of the bar.
    EXPECT_FLOAT_EQ(bar.waveFillSlider->Value(), 0.25f);
    EXPECT_EQ(bar.waveFillImages[0]->color, off) << "one of the wave is still shopping";
    // Sends away the rest of the first wave; entries in the list can be empty, so each is tested
    // first.
    for (auto& c : manager->ListOfActiveCustomers())
        if (c) c->CustomerLeaves();
    rt().StepFrames(1);
    EXPECT_EQ(badge.customerCounterText->text, "02");
    // A wave's image lights up once its last customer has left; the second wave has not started,
    // so its image keeps the off colour.
    EXPECT_EQ(bar.waveFillImages[0]->color, on);
    EXPECT_EQ(bar.waveFillImages[1]->color, off);

    // Closing hides the bar and the counter even though two of the day's customers never came.
    Phases().SetCurrentMarketPhase(customerstest::EMarketPhase::Closed);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(badge.customerCounterText->Enabled());
}

}  // namespace
