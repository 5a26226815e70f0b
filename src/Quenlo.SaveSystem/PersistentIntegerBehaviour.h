// A component that persists one integer in the stored settings under its composed key.
#pragma once

#include <cstdint>

#include "engine/core/Types.h"
#include "src/Quenlo.SaveSystem/PersistentBehaviour.h"

namespace Quenlo::SaveSystem {

class PersistentIntegerBehaviour : public PersistentBehaviour<int32_t> {
public:
    using PersistentBehaviour<int32_t>::Load;

    bool HasKey() const override;
    int32_t Load(int32_t defaultValue) override;
    void Save(int32_t saved) override;

    static void Describe(engine::Schema<PersistentIntegerBehaviour>& s) { DescribeValue(s); }
};

}  // namespace Quenlo::SaveSystem
