// The base of the avatar's parts: each reads the scene's player tuning at every use.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Schema.h"
#include "src/game/Singletons/GlobalParameters.h"

namespace Quenlo::Tillbrook::Player {

class PlayerAspect : public engine::Behaviour {
public:
    static Singletons::PlayerParameters& PlayerParams();

    static void Describe(engine::Schema<PlayerAspect>&) {}

protected:
    PlayerAspect() = default;
};

}  // namespace Quenlo::Tillbrook::Player
