// Queries a box or sphere around its object each physics step and reports the colliders of the chosen
// layers (and, optionally, of one tag) that it touches; with triggerOnce it goes silent after one report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"

namespace Quenlo::Tillbrook {

class CollisionWithLayer : public engine::Behaviour {
public:
    enum class ColliderType { Sphere = 0, Box = 1 };

    ColliderType colliderType = ColliderType::Box;
    uint32_t collideAgainstLayer = 512;
    std::string collideAgainstTag;
    bool triggerOnce = true;
    engine::Vec3 offsetCollision{0.f};
    engine::Vec3 boxSize{1.f};
    float sphereRadius = 1.f;
    engine::Vec3 collisionSizeScalar{0.f};
    bool showGizmos = true;
    engine::Color gizmoColor{1.f, 0.92f, 0.016f, 1.f};
    bool collided = false;
    std::vector<engine::Ref<engine::Collider>> hitColliders;

    engine::Event<engine::Collider*> OnLayerCollision;

    engine::Vec3 ColliderCenter() const { return collisionPoint; }
    // Fits the query to the renderers on and below the object.
    void AutosizeCollider();
    // The editor's drawing of the query shape, through the debug shapes.
    void OnDrawGizmos();

    static void Describe(engine::Schema<CollisionWithLayer>& s);

protected:
    void FixedUpdate() override;

private:
    engine::Vec3 collisionPoint{0.f};
};

inline engine::EnumNames<CollisionWithLayer::ColliderType> DescribeEnum(CollisionWithLayer::ColliderType) {
    return {{CollisionWithLayer::ColliderType::Sphere, "Sphere"}, {CollisionWithLayer::ColliderType::Box, "Box"}};
}

}  // namespace Quenlo::Tillbrook
