// The active hired staff of the scene, so that shelves can ask whether a helper serves their product.
#pragma once

#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Bank {
class Resource;
}

namespace Quenlo::Tillbrook::Singletons {

class NpcManager : public Quenlo::Utils::Singleton<NpcManager> {
public:
    bool UnlockHelperOnScene = false;

    // A registered helper serves this product; false without a manager.
    static bool IsHaveNPC(const Quenlo::Bank::Resource* product);

    static void Describe(engine::Schema<NpcManager>& s);
};

}  // namespace Quenlo::Tillbrook::Singletons
