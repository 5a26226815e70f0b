// A panel shown only once per installation: closing it stores the flag, and from then on it neither shows
// nor hides. It can pause the game while it is open.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "src/game/PersistentValue.h"
#include "src/game/ShowHideChildren.h"

namespace Quenlo::Tillbrook {

class ShowOnlyOnce : public ShowHideChildren {
public:
    engine::Ref<engine::ui::Button> hideButton;
    std::string persistentId;
    bool pauseGameDuringShow = false;

    // Stored at once under persistentId.
    bool HasAlreadyShown();
    void SetHasAlreadyShown(bool shown);

    void Hide() override;
    void Show() override;

    static void Describe(engine::Schema<ShowOnlyOnce>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    PersistentBool& Flag();

    std::optional<PersistentBool> hasAlreadyShown;
};

}  // namespace Quenlo::Tillbrook
