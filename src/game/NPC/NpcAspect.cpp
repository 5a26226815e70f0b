/*
 * Gives the parts of a staff member shared access to the root on their own object and to the
 * scene's staff parameters. Awake caches the root, and the accessor repeats the lookup whenever
 * the cache is empty.
 */
#include "src/game/NPC/NpcAspect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/NPC/NpcBehavior.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::NPC {

NPC::NpcBehavior* NpcAspect::NpcBehavior() {
    // Callers may come before Awake has filled the reference, and a failed lookup is tried again
    // on the next call, so the result can be null.
    if (!npcBehavior) npcBehavior.Reset(GetComponent<NPC::NpcBehavior>());
    return npcBehavior.Get();
}

Singletons::NpcParameters& NpcAspect::NpcParams() {
    return Singletons::SceneParameters::GetSceneParameters().npcParameters;
}

void NpcAspect::Awake() { npcBehavior.Reset(GetComponent<NPC::NpcBehavior>()); }

void NpcAspect::Describe(engine::Schema<NpcAspect>& s) { s.Field("npcBehavior", &NpcAspect::npcBehavior); }

}  // namespace Quenlo::Tillbrook::NPC

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NPC::NpcAspect, "Quenlo.Tillbrook.NPC.NpcAspect", engine::Behaviour)
