/*
 * Resizes a collider to enclose a set of bounds. The public functions differ in which bounds they
 * gather, from meshes, colliders, both or the caller, and two of them leave the collider alone
 * when the list is empty. They all end in Fit, which merges the list into one box and writes its
 * centre and size in the terms of the collider's concrete type. A type it does not know is left
 * unchanged.
 */
#include "src/game/QenColliderExtensions.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "src/Quenlo.Utils/QenCollectionExtensions.h"

namespace QenColliderExtensions {

namespace {

std::vector<engine::Bounds> MeshBounds(const engine::SceneObject& root) {
    std::vector<engine::Bounds> out;
    for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>()) out.push_back(r->GetBounds());
    for (auto* r : root.GetComponentsInChildren<engine::SkinnedMeshRenderer>()) out.push_back(r->GetBounds());
    return out;
}

// The shared fit. Centres are written in the collider's own space, so rotated or scaled objects get the
// centre where the bounds are; sizes are the world sizes of the union.
void Fit(engine::Collider& collider, const std::vector<engine::Bounds>& list) {
    engine::Bounds all;
    if (!list.empty()) {
        // Starts from the first entry, because growing a default box would pull that box's own
        // position into the union.
        all = list.front();
        for (size_t i = 1; i < list.size(); ++i) all.Encapsulate(list[i]);
    }
    const engine::Vec3 center = collider.GetTransform().InverseTransformPoint(all.center);
    const engine::Vec3 e = all.extents;
    // For extents of (1, 2, 0.5) the sphere gets radius 2, the box size (2, 4, 1), and a capsule
    // or controller height 4 and radius 1. The sphere takes the largest half size and not the half
    // diagonal, so the corners of the box can stick out of it.
    if (auto* sphere = dynamic_cast<engine::SphereCollider*>(&collider)) {
        sphere->SetCenter(center);
        sphere->SetRadius(std::max({e.x, e.y, e.z}));
    } else if (auto* box = dynamic_cast<engine::BoxCollider*>(&collider)) {
        box->SetCenter(center);
        box->SetSize(all.Size());
    } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(&collider)) {
        capsule->SetCenter(center);
        // The height is taken from y whatever the capsule's shape was before, so the fit assumes
        // an upright capsule.
        capsule->SetHeight(all.Size().y);
        capsule->SetRadius(std::max(e.x, e.z));
    } else if (auto* controller = dynamic_cast<engine::CharacterController*>(&collider)) {
        controller->SetCenter(center);
        controller->SetHeight(all.Size().y);
        controller->SetRadius(std::max(e.x, e.z));
    }
}

}  // namespace

void AutosizeColliderToBounds(engine::Collider& collider, const std::vector<engine::Bounds>& bounds) {
    if (QenICollectionExtensions::IsValidAndNotEmpty(bounds)) Fit(collider, bounds);
}

// The collider's present bounds are part of the list, so the union never gets smaller than what it
// already covers; repeated calls can grow it but not tighten it to the meshes.
void AutosizeCollider(engine::Collider& collider) {
    std::vector<engine::Bounds> list = MeshBounds(collider.Owner());
    for (auto* c : collider.Owner().GetComponentsInChildren<engine::Collider>()) list.push_back(c->Bounds());
    Fit(collider, list);
}

void AutosizeColliderOnlyMeshes(engine::Collider& collider) { Fit(collider, MeshBounds(collider.Owner())); }

// Leaving the collider itself out lets it shrink to the others.
void AutosizeColliderOnlyColliders(engine::Collider& collider) {
    std::vector<engine::Bounds> list;
    for (auto* c : collider.Owner().GetComponentsInChildren<engine::Collider>())
        if (c != &collider) list.push_back(c->Bounds());
    if (!list.empty()) Fit(collider, list);
}

}  // namespace QenColliderExtensions
