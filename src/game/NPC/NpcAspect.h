// The base of every part of a hired staff member: the root on the same object and the scene's staff tuning.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook::Singletons {
struct NpcParameters;
}

namespace Quenlo::Tillbrook::NPC {

class NpcBehavior;

class NpcAspect : public engine::Behaviour {
public:
    engine::Ref<NPC::NpcBehavior> npcBehavior;

    NPC::NpcBehavior* NpcBehavior();
    static Singletons::NpcParameters& NpcParams();

    static void Describe(engine::Schema<NpcAspect>& s);

protected:
    void Awake() override;
};

}  // namespace Quenlo::Tillbrook::NPC
