// A component that persists one float in the stored settings under its composed key.
#pragma once

#include "engine/core/Types.h"
#include "src/Quenlo.SaveSystem/PersistentBehaviour.h"

namespace Quenlo::SaveSystem {

class PersistentFloatBehaviour : public PersistentBehaviour<float> {
public:
    using PersistentBehaviour<float>::Load;

    bool HasKey() const override;
    float Load(float defaultValue) override;
    void Save(float saved) override;

    static void Describe(engine::Schema<PersistentFloatBehaviour>& s) { DescribeValue(s); }
};

}  // namespace Quenlo::SaveSystem
