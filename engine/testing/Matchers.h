// Test matchers shared by test binaries: a tolerance matcher for vectors.
#pragma once

#include <gmock/gmock.h>

#include "engine/core/Math.h"

MATCHER_P2(Near3, expected, tolerance, "is within " + ::testing::PrintToString(tolerance) + " of the vector") {
    return glm::length(engine::Vec3(arg) - engine::Vec3(expected)) <= tolerance;
}
