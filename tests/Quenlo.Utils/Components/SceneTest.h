// Test fixture: a runtime with a main scene, and a helper that places a named object in it.
#pragma once

#include <string>

#include "engine/testing/Testing.h"

namespace utilstest {

class SceneTest : public engine::testing::RuntimeTest {
protected:
    SceneTest() { rt().CreateScene("Main"); }

    engine::SceneObject& Object(const std::string& name, engine::Vec3 at = engine::Vec3(0.f)) {
        engine::SceneObject& o = rt().CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
};

}  // namespace utilstest
