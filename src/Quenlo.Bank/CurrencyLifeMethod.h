// How effect objects are made and disposed of: plainly here; a pooled kind reuses them.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Schema.h"

namespace engine {
class SceneObject;
}

namespace Quenlo::Bank::Effects {

class CurrencyLifeMethod : public engine::DataAsset {
public:
    // Nothing without a template.
    virtual engine::SceneObject* Instantiate(engine::SceneObject* template_, const engine::Vec3& position,
                                             const engine::Quat& rotation);
    virtual void Destroy(engine::SceneObject* object);

    static void Describe(engine::Schema<CurrencyLifeMethod>&) {}
};

}  // namespace Quenlo::Bank::Effects
