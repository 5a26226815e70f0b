// An effect-life strategy that takes effect objects from a group of template pools and gives them back,
// so frequent coin flights neither create nor destroy objects in play.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Corvane.Pools/PoolGroup.h"
#include "src/Quenlo.Bank/CurrencyLifeMethod.h"

namespace Quenlo::Tillbrook {

class PoolLifeMethod : public Bank::Effects::CurrencyLifeMethod {
public:
    engine::Ref<Corvane::Pools::PoolGroup> poolGroup;

    // Nothing, with the group's warning, for a template the group does not hold.
    engine::SceneObject* Instantiate(engine::SceneObject* template_, const engine::Vec3& position,
                                     const engine::Quat& rotation) override;
    void Destroy(engine::SceneObject* object) override;

    static void Describe(engine::Schema<PoolLifeMethod>& s);
};

}  // namespace Quenlo::Tillbrook
