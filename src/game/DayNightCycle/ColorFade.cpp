/*
 * Supplies the frame-by-frame fade and the parent walk used to pick the renderers it acts on.
 */
#include "src/game/DayNightCycle/ColorFade.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Quenlo::Tillbrook::DayNightCycle {

bool ActiveUnder(const engine::SceneObject& o, const engine::SceneObject& root) {
    // The root's own flag is not looked at, only those below it.
    for (const engine::SceneObject* p = &o; p && p != &root; p = p->ParentObject())
        if (!p->ActiveSelf()) return false;
    return true;
}

engine::Routine ColorFade(engine::Ref<IColorFactor> target, float duration, bool towardsNight) {
    float remaining = duration;
    while (remaining > 0.f) {
        auto* t = target.Get();
        if (!t) co_return;
        // With a duration of 2 and 0.5 remaining this is 0.25: factor 0.75 towards night, 0.25
        // towards day.
        const float left = remaining / duration;
        t->ApplyColorFactor(towardsNight ? 1.f - left : left);
        co_await engine::NextFrame{};
        remaining -= engine::Time::DeltaTime();
    }
}

}  // namespace Quenlo::Tillbrook::DayNightCycle
