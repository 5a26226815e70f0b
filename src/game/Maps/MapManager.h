// The travel map's director: on its first frame the avatar walks from the market just completed to the
// next one while the cameras cut to the new market, which is built in view; then the next market loads.
#pragma once

#include <vector>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/spline/Spline.h"
#include "src/Quenlo.Levels/LevelSceneChanger.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Maps/MarketMap.h"
#include "src/game/Maps/Player.h"
#include "src/game/Market/MarketLevelSceneChanger.h"
#include "src/game/SceneTransitionVisual.h"

namespace Quenlo::Market::Maps {

class MapManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<MarketMap>> markets;
    std::vector<engine::Ref<engine::Spline>> splines;
    engine::Ref<Quenlo::Upgrades::Upgrade> market;
    engine::Ref<Player> player;
    engine::Ref<MarketLevelSceneChanger> levelSceneLoader;
    float startDelay = 1.f;
    float beforeTimeToFocusNewMarket = 1.5f;
    float timeToFocusNewMarket = 3.f;
    engine::Ref<engine::VirtualCamera> initialCamera;
    engine::Ref<engine::VirtualCamera> focusMarketCamera;
    engine::Ref<engine::VirtualCamera> normalCamera;
    engine::Ref<engine::VirtualCamera> zoomInCamera;
    engine::Ref<Quenlo::Tillbrook::Visual::SceneTransitionVisual> transitionVisual;

    // Each reads the market level anew; nothing when the level lies outside the map's lists.
    MarketMap* ActualMarketMap() const;
    engine::Spline* ActualSpline() const;
    MarketMap* LastMarketMap() const;

    void ActivePlayerCamera(bool initialCameraEnabled);
    void ActiveFocusCamera();
    void ActiveCorrectTriggers();

    engine::Routine StartAnimation();
    engine::Routine CameraAnimation();
    engine::Routine NormalMove();
    engine::Routine EndAnimation();

    // Loads the next market once per visit of the map, whoever asks first (the sequence's end or an entry
    // trigger); later requests are refused.
    bool LoadNextMarket(Quenlo::Levels::Multi::LevelSceneChanger& changer);
    bool NextMarketLoadRequested() const { return nextMarketLoadRequested; }

    static void Describe(engine::Schema<MapManager>& s);

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Routine TravelSequence();
    // Waits a frame, then until the avatar is closer than 0.5 to control point `index` of the journey.
    engine::Routine WalkTo(size_t index);
    int32_t Level() const;
    void SetSpeed(float speed);

    bool nextMarketLoadRequested = false;
};

}  // namespace Quenlo::Market::Maps
