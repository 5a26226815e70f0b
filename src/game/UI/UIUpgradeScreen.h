// The upgrade screen: opens on the staff of the station that announced itself, one row per upgrade, and
// closes on its close button, when the player leaves the station or when a cutscene starts. The player's
// movement locks while it is open, so it reports an open only when it was closed and a close only when it
// was open.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Button.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook::UpgradeSystem {
class UpgradeStationBase;
}
namespace Quenlo::Tillbrook::Cameras {
class VcamSimpleCutscene;
}

namespace Quenlo::Tillbrook::UI {

class UIUpgradeRow;

class UIUpgradeScreen : public ShowHideChildren {
public:
    static inline engine::Event<> OnAnyUpgradeScreenOpened;
    static inline engine::Event<> OnAnyUpgradeScreenClosed;
    engine::Event<> OnUpgradeScreenOpened;
    engine::Event<> OnUpgradeScreenClosed;

    bool hideScreenOnCutsceneStart = true;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<Quenlo::Utils::GameEvent> upgradeScreenOpened;
    engine::Ref<Quenlo::Utils::GameEvent> upgradeScreenClosed;
    std::vector<engine::Ref<UIUpgradeRow>> childUpgradeRows;  // filled at creation, in hierarchy order

    bool IsOpen() const { return open_; }
    void OpenUpgradeScreen(UpgradeSystem::UpgradeStationBase* station);
    void CloseUpgradeScreen();

    static void Describe(engine::Schema<UIUpgradeScreen>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StationClosed(UpgradeSystem::UpgradeStationBase*) { CloseUpgradeScreen(); }
    void CutsceneStarted(Cameras::VcamSimpleCutscene*);

    bool open_ = false;
    bool bound_ = false;
    engine::Ref<engine::ui::Button> listenedTo_;
};

}  // namespace Quenlo::Tillbrook::UI
