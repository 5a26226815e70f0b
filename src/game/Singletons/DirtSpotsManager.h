// The scene's dirt areas and the random countdown that shows a puddle in a free one, run by the market
// phase and held while the tutorial is not done or too many areas are closed off.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/Singleton.h"
#include "src/game/Singletons/EMarketPhase.h"

namespace Quenlo::Tillbrook::Interactables {
class DirtSpawnArea;
}

namespace Quenlo::Tillbrook::Singletons {

struct DirtMechanicParameters;

class DirtSpotsManager : public Quenlo::Utils::Singleton<DirtSpotsManager> {
public:
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;

    // The manager's areas; none without a manager.
    static const std::vector<engine::Ref<Interactables::DirtSpawnArea>>* SpawnAreas();
    // An area passes itself; the handle is made on its side, as this floor library cannot name its type.
    static void AddDirt(const engine::Ref<Interactables::DirtSpawnArea>& area);
    static void RemoveDirt(Interactables::DirtSpawnArea* area);
    static int32_t GetAreasClosedOff();
    static void SpawnDirtInRandomArea();

    float TimeUntilNextDirtSpawn() const { return timeUntilNextDirtSpawn; }
    bool TimerIsRunning() const { return timerIsRunning; }
    void ResetTimer();
    void SpawnDirtTimerUpdate();
    void OnMarketPhaseChanged(EMarketPhase phase);

    // What the manager asks of an area; the areas' library sets it when it loads.
    struct AreaQueries {
        bool (*hasSpotActive)(const Interactables::DirtSpawnArea& area);
        void (*spawnRandomDirtSpot)(Interactables::DirtSpawnArea& area);
    };
    static void SetAreaQueries(AreaQueries queries) { areaQueries = queries; }

    static void Describe(engine::Schema<DirtSpotsManager>& s);

protected:
    bool SetUp() override;
    void OnDestroy() override;
    void FixedUpdate() override { SpawnDirtTimerUpdate(); }

private:
    static DirtMechanicParameters& Params();
    bool TutorialHolds() const;

    std::vector<engine::Ref<Interactables::DirtSpawnArea>> dirtSpawnAreas;
    float timeUntilNextDirtSpawn = 0.f;
    bool timerIsRunning = false;
    static inline AreaQueries areaQueries{};
};

}  // namespace Quenlo::Tillbrook::Singletons
