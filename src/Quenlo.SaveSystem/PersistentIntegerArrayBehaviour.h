// A component that persists an array of integers as one stored-settings string: "3-0-12" when no element
// is negative (the long-standing form), "[3,-1,12]" otherwise, since "-" cannot be both sign and separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "src/Quenlo.SaveSystem/PersistentBehaviour.h"

namespace Quenlo::SaveSystem {

class PersistentIntegerArrayBehaviour : public PersistentBehaviour<std::vector<int32_t>> {
public:
    using PersistentBehaviour<std::vector<int32_t>>::Load;

    bool HasKey() const override;
    std::vector<int32_t> Load(std::vector<int32_t> defaultValue) override;
    void Save(std::vector<int32_t> saved) override;

    static void Describe(engine::Schema<PersistentIntegerArrayBehaviour>& s) { DescribeValue(s); }

private:
    static std::string ToText(const std::vector<int32_t>& values);
    std::vector<int32_t> FromText(std::string_view text, std::string_view storedKey) const;
};

}  // namespace Quenlo::SaveSystem
