/*
 * Runs an overlap query around the object's position plus an offset, filters the hits by tag and
 * raises OnLayerCollision for those that pass. Each query leaves its centre and its raw hits in
 * members that others can read. AutosizeCollider writes the offset and sizes that the query and
 * the gizmo drawing both use.
 */
#include "src/game/CollisionWithLayer.h"

#include <algorithm>
#include <cctype>

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

namespace Quenlo::Tillbrook {

namespace {
// An empty string counts as blank, since all_of is true for an empty range. The unsigned char
// parameter is needed because isspace is undefined for negative char values.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void CollisionWithLayer::FixedUpdate() {
    // Clearing the public `collided` field arms the query again.
    if (triggerOnce && collided) return;
    // The offset is added along the world axes, so it does not turn with the object, while the box
    // below does.
    collisionPoint = GetTransform().Position() + offsetCollision;
    std::vector<engine::Collider*> hits;
    // OverlapBox takes half sizes: a boxSize of 2 on an axis reaches 1 to either side of the
    // centre.
    if (colliderType == ColliderType::Box) {
        hits =
            engine::Physics::OverlapBox(collisionPoint, boxSize * 0.5f, GetTransform().Rotation(), collideAgainstLayer);
    } else if (colliderType == ColliderType::Sphere) {
        hits = engine::Physics::OverlapSphere(collisionPoint, sphereRadius, collideAgainstLayer);
    } else {
        return;
    }
    // Holds every hit of the layer query, including those the tag check below rejects.
    hitColliders.assign(hits.begin(), hits.end());
    const bool anyTag = IsBlank(collideAgainstTag);
    // A handler may destroy what it is told about; the list keeps only references.
    auto found = hitColliders;
    for (auto& entry : found) {
        engine::Collider* c = entry.Get();
        if (!c || (!anyTag && !c->Owner().CompareTag(collideAgainstTag))) continue;
        // Set before the event, so a handler already reads it as true.
        collided = true;
        OnLayerCollision.Invoke(c);
        // Three matching hits in one step give one report with triggerOnce and three without it.
        if (triggerOnce) break;
    }
}

void CollisionWithLayer::AutosizeCollider() {
    auto renderers = Owner().GetComponentsInChildren<engine::Renderer>();
    if (renderers.empty()) return;
    engine::Bounds all = renderers.front()->GetBounds();
    for (size_t i = 1; i < renderers.size(); ++i) all.Encapsulate(renderers[i]->GetBounds());
    // Extents are half sizes, so the scalar is halved too: an extent of 2 with a scalar of 1
    // becomes 2.5, and the box side grows from 4 to 5.
    all.extents += collisionSizeScalar * 0.5f;
    offsetCollision = all.center - GetTransform().Position();
    boxSize = all.Size();
    // The radius is the longest half side: extents of 1, 2 and 3 give 3.
    sphereRadius = std::max({all.extents.x, all.extents.y, all.extents.z});
}

void CollisionWithLayer::OnDrawGizmos() {
    if (!showGizmos) return;
    collisionPoint = GetTransform().Position() + offsetCollision;
    if (colliderType == ColliderType::Sphere)
        engine::DebugDraw::WireSphere(collisionPoint, sphereRadius, gizmoColor);
    else if (colliderType == ColliderType::Box)
        engine::DebugDraw::WireBox(collisionPoint, boxSize, gizmoColor);
}

void CollisionWithLayer::Describe(engine::Schema<CollisionWithLayer>& s) {
    s.Field("colliderType", &CollisionWithLayer::colliderType)
        .Field("collideAgainstLayer", &CollisionWithLayer::collideAgainstLayer)
        .Field("collideAgainstTag", &CollisionWithLayer::collideAgainstTag)
        .Field("triggerOnce", &CollisionWithLayer::triggerOnce)
        .Field("offsetCollision", &CollisionWithLayer::offsetCollision)
        .Field("boxSize", &CollisionWithLayer::boxSize)
        .Field("sphereRadius", &CollisionWithLayer::sphereRadius)
        .Field("collisionSizeScalar", &CollisionWithLayer::collisionSizeScalar)
        .Field("showGizmos", &CollisionWithLayer::showGizmos)
        .Field("gizmoColor", &CollisionWithLayer::gizmoColor);
    s.Method("AutosizeCollider", &CollisionWithLayer::AutosizeCollider);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::CollisionWithLayer, "Quenlo.Tillbrook.CollisionWithLayer", engine::Behaviour)
