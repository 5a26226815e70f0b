// A customer's changed look once it reaches a boosted exotic shelf: an effect switched on and a new
// material on one renderer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace engine {
class Renderer;
class Material;
}  // namespace engine
namespace Quenlo::Tillbrook::Shelves {
class Shelf;
}

namespace Quenlo::Tillbrook::Customers {

class CustomerRoutingAndInteraction;

class CustomerChangeOnSpecialShelf : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> enabledVfx;
    engine::Ref<engine::Renderer> meshRendererToChangeMaterial;
    engine::Ref<engine::Material> newMaterialForMeshRenderer;

    static void Describe(engine::Schema<CustomerChangeOnSpecialShelf>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnReachedShelf(Shelves::Shelf* shelf);

    engine::Ref<CustomerRoutingAndInteraction> routing;
};

}  // namespace Quenlo::Tillbrook::Customers
