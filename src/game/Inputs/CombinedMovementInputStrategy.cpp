#include "src/game/Inputs/CombinedMovementInputStrategy.h"

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace Quenlo::Inputs {

template <class F>
void CombinedMovementInputStrategy::ForEach(F&& call) {
    // A strategy that lists itself, directly or through another combined one, would recurse for ever.
    if (visiting_) {
        if (!reportedLoop_) engine::Log::Error("{} lists itself among its strategies; that entry is skipped", Name());
        reportedLoop_ = true;
        return;
    }
    visiting_ = true;
    for (auto& strategy : strategies)
        if (auto* s = strategy.Get()) call(*s);
    visiting_ = false;
}

void CombinedMovementInputStrategy::Initialize(InputBehaviour* behaviour) {
    ForEach([behaviour](InputStrategy& s) { s.Initialize(behaviour); });
}

// The behaviour enables only the strategy its table picked, so this one enables the others' action assets.
void CombinedMovementInputStrategy::SubscribeToBindings() {
    ForEach([](InputStrategy& s) {
        s.Enable();
        s.SubscribeToBindings();
    });
}

void CombinedMovementInputStrategy::UnsubscribeToBindings() {
    ForEach([](InputStrategy& s) {
        s.UnsubscribeToBindings();
        s.Disable();
    });
}

void CombinedMovementInputStrategy::Describe(engine::Schema<CombinedMovementInputStrategy>& s) {
    s.Field("strategies", &CombinedMovementInputStrategy::strategies);
}

}  // namespace Quenlo::Inputs

ENGINE_REGISTER_TYPE(Quenlo::Inputs::CombinedMovementInputStrategy, "Quenlo.Inputs.CombinedMovementInputStrategy",
                     Quenlo::Inputs::InputStrategy)
