// The game's own coin drop: the bank's drop, disposing of itself with plain destruction.
#pragma once

#include "engine/core/Types.h"
#include "src/Quenlo.Bank/ParticleResourceDrop.h"

namespace Quenlo::Tillbrook {

class ParticleResourceDrop : public Bank::Effects::ParticleResourceDrop {
public:
    void PlayWithAddResource(const engine::Vec3& from, engine::Transform* to, float delay, float speed,
                             engine::Sprite* icon, Action onFinished) {
        PlayWithEvent(from, to, delay, speed, icon, std::move(onFinished));
    }
    static void Describe(engine::Schema<ParticleResourceDrop>&) {}

protected:
    void Dispose() override;
};

}  // namespace Quenlo::Tillbrook
