// The market's level scene changer: it can load the travel map in place of the next market.
#pragma once

#include <string>

#include "engine/core/Schema.h"
#include "src/Quenlo.Levels/LevelSceneChanger.h"

namespace Quenlo::Market {

class MarketLevelSceneChanger : public Quenlo::Levels::Multi::LevelSceneChanger {
public:
    std::string mapScene;
    bool IsFranchiseActive = false;  // set by the A/B setter

    using LevelSceneChanger::LoadLevel;
    // The travel map while the franchise is active, else the scene of the market's level.
    void LoadMap();

    static void Describe(engine::Schema<MarketLevelSceneChanger>& s);
};

}  // namespace Quenlo::Market
