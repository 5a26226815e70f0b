/*
 * Chooses between the map scene and the plain level load by a flag read at the moment of the call.
 */
#include "src/game/Market/MarketLevelSceneChanger.h"
#include "engine/core/Types.h"

namespace Quenlo::Market {

void MarketLevelSceneChanger::LoadMap() {
    // False by default, so a call made before the A/B setter has run takes the plain level load
    // unless scene data sets the flag.
    if (IsFranchiseActive)
        LoadLevel(mapScene);
    else
        LoadLevel();
}

void MarketLevelSceneChanger::Describe(engine::Schema<MarketLevelSceneChanger>& s) {
    s.Field("mapScene", &MarketLevelSceneChanger::mapScene)
        .Field("IsFranchiseActive", &MarketLevelSceneChanger::IsFranchiseActive);
    s.Method("LoadMap", &MarketLevelSceneChanger::LoadMap);
}

}  // namespace Quenlo::Market

ENGINE_REGISTER_TYPE(Quenlo::Market::MarketLevelSceneChanger, "Quenlo.Market.MarketLevelSceneChanger",
                     Quenlo::Levels::Multi::LevelSceneChanger)
