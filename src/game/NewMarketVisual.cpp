/*
 * Decides at Start whether the intro animation runs or its object is switched off, using a
 * persistent integer as the memory between visits. When it runs, the flag is stored first and the
 * listeners are told afterwards, through a static event and then an optional event channel. A
 * missing flag reads as not played, and writing to it does nothing.
 */
#include "src/game/NewMarketVisual.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::Visual {

bool NewMarketVisual::HasPlayedVisual() const {
    auto* flag = hasPlayedVisual.Get();
    return flag && flag->Load(0) == 1;
}

void NewMarketVisual::SetHasPlayedVisual(bool played) {
    if (auto* flag = hasPlayedVisual.Get()) flag->Save(played ? 1 : 0);
}

void NewMarketVisual::SetUp() {
    AnimatorVisualBase::SetUp();
    // Without its stored flag the intro would replay on every visit.
    if (!hasPlayedVisual)
        engine::Log::Warning("{}'s NewMarketVisual has no hasPlayedVisual: the intro plays on every visit.",
                             Owner().Name());
}

void NewMarketVisual::Start() {
    if (HasPlayedVisual()) {
        Owner().SetActive(false);
        return;
    }
    if (auto* a = Animator()) a->SetTrigger(OnHash);
    // Stored before the two notifications, so a listener that asks HasPlayedVisual() while
    // handling them already gets true, provided the flag is assigned.
    SetHasPlayedVisual(true);
    OnAnyNewMarketVisualPlayed.Invoke();
    if (auto* channel = playedVisualEvent.Get()) channel->Raise(this);
}

void NewMarketVisual::Describe(engine::Schema<NewMarketVisual>& s) {
    s.Field("playedVisualEvent", &NewMarketVisual::playedVisualEvent)
        .Field("hasPlayedVisual", &NewMarketVisual::hasPlayedVisual);
}

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::NewMarketVisual, "Quenlo.Tillbrook.Visual.NewMarketVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
