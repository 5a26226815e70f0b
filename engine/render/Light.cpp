/*
 * Keeps the render registry's set of lights in step with which Light components are enabled, and
 * describes their fields to the schema.
 */
#include "engine/render/Light.h"

#include "engine/core/Types.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Light::Describe(Schema<Light>& s) {
    s.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
}

void Light::OnEnable() { RenderRegistry::Of(GetRuntime()).Add(this); }
void Light::OnDisable() {
    // Find can return nullptr, and then there is nothing to leave.
    if (auto* registry = RenderRegistry::Find()) registry->Remove(this);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Light, "Light", engine::Behaviour)
