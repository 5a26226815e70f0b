// Test helper: a behaviour that runs a routine to its end and records that it ended, and a fixture that
// makes one.
#pragma once

#include <utility>

#include "engine/core/Routine.h"
#include "engine/testing/Testing.h"

namespace utilstest {

class Host : public engine::Behaviour {
public:
    bool done = false;
    engine::Routine Run(engine::Routine inner) {
        co_await std::move(inner);
        done = true;
    }
};

class RoutineHostTest : public engine::testing::RuntimeTest {
protected:
    Host& MakeHost() { return *rt().CreateObject("Host").AddComponent<Host>(); }
};

}  // namespace utilstest
