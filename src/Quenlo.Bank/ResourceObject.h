// Names the resource that a scene object stands for (read by the giver and receiver scaffolding).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Bank {

class Resource;

class ResourceObject : public engine::Component {
public:
    engine::Ref<Quenlo::Bank::Resource> resource;

    Quenlo::Bank::Resource* Resource() const { return resource.Get(); }

    static void Describe(engine::Schema<ResourceObject>& s);
};

}  // namespace Quenlo::Bank
