#include "engine/render/Light.h"

namespace engine {

void Light::Describe(Schema<Light>& s) {
    s.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Light, "Light", engine::Behaviour)
