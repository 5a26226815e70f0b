// Several movement strategies on one platform, all writing the one movement record: the platform table
// picks one strategy per platform, and a desktop player expects the keys to walk beside the touch joystick.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Inputs/InputStrategy.h"

namespace Quenlo::Inputs {

class CombinedMovementInputStrategy : public InputStrategy {
public:
    std::vector<engine::Ref<InputStrategy>> strategies;

    void Initialize(InputBehaviour* behaviour) override;
    void SubscribeToBindings() override;
    void UnsubscribeToBindings() override;

    static void Describe(engine::Schema<CombinedMovementInputStrategy>& s);

private:
    template <class F>
    void ForEach(F&& call);

    bool visiting_ = false;
    bool reportedLoop_ = false;
};

}  // namespace Quenlo::Inputs
