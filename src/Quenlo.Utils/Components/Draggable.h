// Objects the pointer drags once pressed on (both packages' copies behave the same).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Schema.h"

namespace Quenlo::Utils {

class Draggable : public engine::Behaviour {
public:
    bool dragIsActive = false;
    engine::Vec3 dragOffset{0.f};

    // Called when the object is pressed.
    void Drag();

    static void Describe(engine::Schema<Draggable>& s);

protected:
    void Update() override;
};

}  // namespace Quenlo::Utils

namespace QenUtils {

class Draggable : public engine::Behaviour {
public:
    bool dragIsActive = false;
    engine::Vec3 dragOffset{0.f};

    void Drag();

    static void Describe(engine::Schema<Draggable>& s);

protected:
    void Update() override;
};

}  // namespace QenUtils
