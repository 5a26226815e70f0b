// The fade the night masks and glows share: a look between transparent (0) and its authored colours (1),
// moved over a transition's length frame by frame on the scaled clock.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
}

namespace Quenlo::Tillbrook::DayNightCycle {

// Whether `o` is active below `root` by its own flags and its parents': during a scene load the children are
// not yet marked active in the hierarchy when the root's creation step collects them.
bool ActiveUnder(const engine::SceneObject& o, const engine::SceneObject& root);

class IColorFactor {
public:
    virtual ~IColorFactor() = default;
    // `factor` is clamped to 0..1.
    virtual void ApplyColorFactor(float factor) = 0;
};

// Towards night the factor goes from 0 to 1, towards day from 1 to 0; the first frame shows the starting look
// and the last factor applied stays.
engine::Routine ColorFade(engine::Ref<IColorFactor> target, float duration, bool towardsNight);

}  // namespace Quenlo::Tillbrook::DayNightCycle
