// The authored list of data-asset singletons that the loader serves, at most one per type.
#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

class SingletonSOTable : public engine::DataAsset {
public:
    std::vector<engine::Ref<engine::DataAsset>> singletonSOs;

    const std::vector<engine::Ref<engine::DataAsset>>& SingletonSOs() const { return singletonSOs; }

    // Authoring check: an entry whose type equals or derives from an earlier entry's type is cleared.
    void ValidateInEditor();

    static void Describe(engine::Schema<SingletonSOTable>& s);
};

}  // namespace Quenlo::Utils
