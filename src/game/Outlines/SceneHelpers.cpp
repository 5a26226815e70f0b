#include "src/game/Outlines/SceneHelpers.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"

void HideMyMeshOnPlay::Awake() {
    renderer.Reset(GetComponent<engine::Renderer>());
    if (engine::Renderer* r = renderer.Get()) r->SetEnabled(false);
}

void KillPlane::OnTriggerEnter(engine::Collider& other) { GetRuntime().Destroy(&other.Owner()); }

ENGINE_REGISTER_TYPE(HideMyMeshOnPlay, "HideMyMeshOnPlay", engine::Behaviour)
ENGINE_REGISTER_TYPE(KillPlane, "KillPlane", engine::Behaviour)
