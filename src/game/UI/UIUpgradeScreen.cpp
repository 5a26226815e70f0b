/*
 * Turns station events into row contents and open or close reports. Awake collects the child rows
 * and subscribes; an opened station then hands its upgrades to the rows by position. Reports go
 * out as the instance event, the class-wide event and the authored channel, in that order. The
 * open_ flag pairs the reports, while bound_ and listenedTo_ let OnDestroy undo what Awake set up.
 */
#include "src/game/UI/UIUpgradeScreen.h"

#include "engine/core/SceneObject.h"
#include "src/game/CutscenePause.h"
#include "src/game/UI/UIUpgradeRow.h"
#include "src/game/UpgradeSystem/UpgradeStationBase.h"

namespace Quenlo::Tillbrook::UI {

using UpgradeSystem::UpgradeStationBase;

void UIUpgradeScreen::Describe(engine::Schema<UIUpgradeScreen>& s) {
    s.Field("hideScreenOnCutsceneStart", &UIUpgradeScreen::hideScreenOnCutsceneStart)
        .Field("closeButton", &UIUpgradeScreen::closeButton)
        .Field("upgradeScreenOpened", &UIUpgradeScreen::upgradeScreenOpened)
        .Field("upgradeScreenClosed", &UIUpgradeScreen::upgradeScreenClosed);
    s.Method("CloseUpgradeScreen", &UIUpgradeScreen::CloseUpgradeScreen);
}

void UIUpgradeScreen::Awake() {
    // Emptied first so that a repeated Awake does not list a row twice.
    childUpgradeRows.clear();
    for (auto* row : Owner().GetComponentsInChildren<UIUpgradeRow>(true)) childUpgradeRows.emplace_back(row);
    if (auto* button = closeButton.Get()) {
        button->onClick.AddListener(this, &UIUpgradeScreen::CloseUpgradeScreen);
        // closeButton can be reassigned later, so the button that really got the listener is
        // remembered for OnDestroy.
        listenedTo_.Reset(button);
    }
    // The events below are class-wide and outlive this screen, so each handler is added once here
    // and must be removed in OnDestroy.
    if (bound_) return;
    bound_ = true;
    UpgradeStationBase::OnOpenedStation.Add(this, &UIUpgradeScreen::OpenUpgradeScreen);
    UpgradeStationBase::OnClosedStation.Add(this, &UIUpgradeScreen::StationClosed);
    Cameras::CutscenePause::OnCutsceneStarted.Add(this, &UIUpgradeScreen::CutsceneStarted);
}

void UIUpgradeScreen::OnDestroy() {
    if (auto* button = listenedTo_.Get()) button->onClick.RemoveListener(this, &UIUpgradeScreen::CloseUpgradeScreen);
    listenedTo_.Reset(nullptr);
    if (!bound_) return;
    bound_ = false;
    UpgradeStationBase::OnOpenedStation.Remove(this, &UIUpgradeScreen::OpenUpgradeScreen);
    UpgradeStationBase::OnClosedStation.Remove(this, &UIUpgradeScreen::StationClosed);
    Cameras::CutscenePause::OnCutsceneStarted.Remove(this, &UIUpgradeScreen::CutsceneStarted);
}

void UIUpgradeScreen::CutsceneStarted(Cameras::VcamSimpleCutscene*) {
    if (hideScreenOnCutsceneStart) CloseUpgradeScreen();
}

void UIUpgradeScreen::OpenUpgradeScreen(UpgradeStationBase* station) {
    UpgradeSystem::SetOfUpgrades* set = station ? station->StationUpgrades() : nullptr;
    // Without a set nothing changes: a closed screen stays closed and an open one keeps its rows.
    if (!set) return;
    Show();
    // Read before open_ changes. A second station announcing itself while the screen is open only
    // swaps the rows' contents, with no new offer request or open report.
    const bool opening = !open_;
    const auto& list = set->UpgradeList();
    for (size_t i = 0; i < childUpgradeRows.size(); ++i) {
        UIUpgradeRow* row = childUpgradeRows[i].Get();
        if (!row) continue;
        if (opening) row->OfferOnNextRefresh();
        // With four rows and two upgrades, rows 0 and 1 get entries 0 and 1, and rows 2 and 3 get
        // null, which drops what an earlier station left there.
        row->SetUpgradeInThisRow(i < list.size() ? list[i].Get() : nullptr);
    }
    if (!opening) return;
    // Set before the events so that listeners asking IsOpen already get true.
    open_ = true;
    OnUpgradeScreenOpened.Invoke();
    OnAnyUpgradeScreenOpened.Invoke();
    if (auto* channel = upgradeScreenOpened.Get()) channel->Raise(this);
}

void UIUpgradeScreen::CloseUpgradeScreen() {
    if (!open_) return;
    // Cleared before the events, so a listener that calls this method again returns at the check
    // above and the close is reported once.
    open_ = false;
    OnUpgradeScreenClosed.Invoke();
    OnAnyUpgradeScreenClosed.Invoke();
    if (auto* channel = upgradeScreenClosed.Get()) channel->Raise(this);
    Hide();
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIUpgradeScreen, "Quenlo.Tillbrook.UI.UIUpgradeScreen",
                     Quenlo::Tillbrook::ShowHideChildren)
