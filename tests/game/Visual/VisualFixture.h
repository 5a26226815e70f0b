// What the visual tests share: a scene, animators with the parameters a driver writes, and reading them.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Testing.h"

namespace VisualTesting {

class VisualTest : public engine::testing::RuntimeTest {
protected:
    VisualTest() { rt().CreateScene("Visuals"); }

    // A controller with a parameter of each given kind.
    engine::AnimatorController* Controller(const std::vector<std::string>& bools,
                                           const std::vector<std::string>& triggers = {},
                                           const std::vector<std::string>& floats = {}) {
        auto* c = rt().CreateAsset<engine::AnimatorController>("Controller");
        for (auto& n : bools) c->parameters.push_back({n, engine::AnimatorParameterType::Bool});
        for (auto& n : triggers) c->parameters.push_back({n, engine::AnimatorParameterType::Trigger});
        for (auto& n : floats) c->parameters.push_back({n, engine::AnimatorParameterType::Float});
        return c;
    }

    // A dormant object with an animator playing `controller`; the caller adds components, then BringToLife.
    engine::SceneObject& Animated(const std::string& name, engine::AnimatorController* controller,
                                  engine::Transform* parent = nullptr) {
        auto& o = rt().CreateDormantObject(name, parent, *rt().ActiveScene());
        o.AddComponent<engine::Animator>()->controller.Reset(controller);
        return o;
    }

    static engine::Animator& Anim(engine::SceneObject& o) { return *o.GetComponent<engine::Animator>(); }
};

}  // namespace VisualTesting
