// A component that persists one string in the stored settings under its composed key.
#pragma once

#include <string>

#include "engine/core/Types.h"
#include "src/Quenlo.SaveSystem/PersistentBehaviour.h"

namespace Quenlo::SaveSystem {

class PersistentStringBehaviour : public PersistentBehaviour<std::string> {
public:
    using PersistentBehaviour<std::string>::Load;

    bool HasKey() const override;
    std::string Load(std::string defaultValue) override;
    void Save(std::string saved) override;

    static void Describe(engine::Schema<PersistentStringBehaviour>& s) { DescribeValue(s); }
};

}  // namespace Quenlo::SaveSystem
