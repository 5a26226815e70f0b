// Lights: directional, point or spot, with a colour, an intensity, a range and whether they cast shadows.
//
// Registered type: "Light".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Schema.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
inline EnumNames<LightType> DescribeEnum(LightType) {
    return {{LightType::Directional, "Directional"}, {LightType::Point, "Point"}, {LightType::Spot, "Spot"}};
}

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color;
    float intensity = 1.f;
    float range = 10.f;      // point and spot lights
    float spotAngle = 30.f;  // degrees, spot lights
    bool shadows = false;

    static void Describe(Schema<Light>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
