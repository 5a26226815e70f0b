// The new-market intro: plays once per stored flag (the first visit of the market whose scene holds it),
// and tells the transition mask and the camera manager whether it has played.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/game/AnimatorVisualBase.h"

namespace Quenlo::Tillbrook::Visual {

class NewMarketVisual : public AnimatorVisualBase {
public:
    engine::Ref<Quenlo::Utils::GameEvent> playedVisualEvent;
    engine::Ref<Quenlo::SaveSystem::PersistentIntegerBehaviour> hasPlayedVisual;

    static inline engine::Event<> OnAnyNewMarketVisualPlayed;

    // True exactly when the stored flag is 1; writing stores 1 or 0 at once.
    bool HasPlayedVisual() const;
    void SetHasPlayedVisual(bool played);

    static void Describe(engine::Schema<NewMarketVisual>& s);

protected:
    void SetUp() override;
    void Start() override;
};

}  // namespace Quenlo::Tillbrook::Visual
