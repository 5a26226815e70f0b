// A volume on the travel map that loads the next market when the avatar enters it, once per visit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Levels/LevelSceneChanger.h"

namespace Quenlo::Market::Maps {

class TriggerToNextMarket : public engine::Behaviour {
public:
    engine::Ref<Quenlo::Levels::Multi::LevelSceneChanger> levelSceneLoader;

    static void Describe(engine::Schema<TriggerToNextMarket>& s);

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool loadRequested = false;  // used only on a map without its director
};

}  // namespace Quenlo::Market::Maps
