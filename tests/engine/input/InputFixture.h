// Shared fixture of the input tests: a runtime with its input system, a driver and a frame step.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "engine/testing/Testing.h"

namespace engine::testing {

class InputTest : public RuntimeTest {
protected:
    Input& input = rt().Service<Input>();
    InputDriver& drive = input.Driver();

    void Frame(int count = 1) { rt().StepFrames(count, 1.0 / 60.0); }
};

// Stands in for the UI's pointer routing: takes every pointer pressed inside the left strip x < 100.
class StripRouter : public RuntimeSystem {
public:
    explicit StripRouter(Runtime& rt) : rt_(rt) { rt_.AddSystem(this); }
    ~StripRouter() override { rt_.RemoveSystem(this); }
    int Order() const override { return SystemOrder::kUiPointerRouting; }
    void SampleInput() override {
        for (auto& p : Input::Pointers())
            if (p.pressedThisFrame && p.position.x < 100) Input::ConsumePointer(p.id);
    }

private:
    Runtime& rt_;
};

}  // namespace engine::testing
