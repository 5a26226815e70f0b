/*
 * Gives static access to the machines listed on the scene's anchor instance.
 */
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils::States {

const std::vector<engine::Ref<StateMachine>>& StateMachineAnchor::Machines() {
    // The function returns a reference, so the empty list must outlive the call; loops over the
    // result then need no test for a missing anchor.
    static const std::vector<engine::Ref<StateMachine>> none;
    StateMachineAnchor* anchor = Instance();
    return anchor ? anchor->machines : none;
}

void StateMachineAnchor::Describe(engine::Schema<StateMachineAnchor>& s) {
    s.Field("machines", &StateMachineAnchor::machines);
}

}  // namespace Quenlo::Utils::States

ENGINE_REGISTER_TYPE(Quenlo::Utils::States::StateMachineAnchor, "Quenlo.Utils.States.StateMachineAnchor",
                     Quenlo::Utils::SingletonBase)
