// Turns the contacts of the collider on its object into plain events, optionally only for other objects
// of one tag; it can also keep the collider's centre on another object, or fit it to that object's meshes.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"

namespace Quenlo::Tillbrook {

class ColliderHelper : public engine::Behaviour {
public:
    std::string onlyVsTag;
    engine::Ref<engine::SceneObject> followThisObject;
    engine::Vec3 followOffset{0.f};
    bool doFollowInRuntime = false;

    engine::Event<engine::Collider*> OnContactEntered;
    engine::Event<engine::Collider*> OnContactStayed;
    engine::Event<engine::Collider*> OnContactExited;
    engine::Event<const engine::Collision&> OnColliderEnter;
    engine::Event<const engine::Collision&> OnColliderStay;
    engine::Event<const engine::Collision&> OnColliderExit;

    // The collider on this object, looked up again whenever it is missing.
    engine::Collider* Collider();
    bool ColliderEnabled();
    void SetColliderEnabled(bool enabled);

    // False when no tag filter is set; otherwise whether `checkTag` differs from it (case-sensitive).
    bool CheckTagInvalid(std::string_view checkTag) const;

    // Puts the collider's centre (sphere, capsule or box) on the followed object plus the offset.
    void Follow();
    // Fits the collider to the mesh and skinned mesh renderers below the followed object.
    void Resize();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    static void Describe(engine::Schema<ColliderHelper>& s);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    static std::string_view TagOf(const engine::Collision& collision);

    engine::Ref<engine::Collider> collider;
};

}  // namespace Quenlo::Tillbrook
