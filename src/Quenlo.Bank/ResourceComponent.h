// Typed data attached to a resource (prices, sector data, the HUD anchor); a resource lists its components
// and callers find them by type.
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace Quenlo::Bank {

class Resource;

class ResourceComponent : public engine::DataAsset {
public:
    engine::Ref<Quenlo::Bank::Resource> resource;

    Quenlo::Bank::Resource* Resource() const { return resource.Get(); }
    void Initialize(Quenlo::Bank::Resource* owner) { resource.Reset(owner); }

    static void Describe(engine::Schema<ResourceComponent>& s);
};

// The HUD icon that gain effects fly to and spend effects fly from; the HUD counter sets it at creation.
class UIResourceComponent : public ResourceComponent {
public:
    engine::Transform* UITransform() const { return uiTransform_ ? &uiTransform_->GetTransform() : nullptr; }
    void SetUITransform(engine::Transform* transform) { uiTransform_.Reset(transform ? &transform->Owner() : nullptr); }

private:
    engine::Ref<engine::SceneObject> uiTransform_;  // kept by its object, so a destroyed icon reads as none
};

class VisualRepresentation : public ResourceComponent {
public:
    engine::Ref<engine::SceneObject> Template;

    static void Describe(engine::Schema<VisualRepresentation>& s);
};

}  // namespace Quenlo::Bank
