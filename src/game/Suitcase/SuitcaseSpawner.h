// Where money suitcases appear: spawn points (at once or after their own delay) and the manager that places
// one at a random enabled point whenever the suitcase placement is available and the cap allows.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/game/Ads/SuitcaseEvents.h"

namespace Quenlo::Monetizations {
class RewardVideoAd;
}
namespace Quenlo::Tutorials {
class Tutorial;
}

namespace Quenlo::Tillbrook::Suitcase {

class ISpawn {
public:
    virtual ~ISpawn() = default;
    virtual engine::Vec3 PositionOffset() const = 0;
    virtual bool ShouldSpawn() const = 0;
    virtual void Spawn() = 0;
};

class SuitcaseSpawner : public engine::Behaviour, public ISpawn {
public:
    bool withDelay = false;
    float minTimeToSpawn = 0.f;
    float maxTimeToSpawn = 0.f;
    engine::Ref<engine::SceneObject> suitcaseTemplate;
    float spawnTime = 0.f;  // run-time, drawn at creation
    engine::Vec3 positionOffset{0.f};
    bool shouldSpawn = false;  // run-time: the component is enabled

    // The ad policy counts it; the event is declared below the policy.
    static inline engine::Event<>& OnSpawn = Ads::SuitcaseEvents::OnSuitcasePlaced;

    engine::Vec3 PositionOffset() const override { return positionOffset; }
    bool ShouldSpawn() const override { return shouldSpawn; }
    void SetShouldSpawn(bool value) { shouldSpawn = value; }
    void Spawn() override;
    int PendingSpawns() const { return pendingSpawns; }

    static void Describe(engine::Schema<SuitcaseSpawner>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SpawnAfterDelay(float seconds);
    void Place();
    void ReleasePending();

    int pendingSpawns = 0;
};

class SuitcaseSpawners : public engine::Behaviour {
public:
    static constexpr const char* NoSpawnWarning = "Not found a valid ISpawn to generate a suitcase!";

    engine::Ref<Quenlo::Monetizations::RewardVideoAd> suitcaseAd;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    std::vector<engine::Ref<ISpawn>> spawners;  // run-time: this object's and its active children's

    static bool ShouldSpawnSuitcase();
    // A start drawn at random, then each spawner once in order, wrapping at the end.
    static bool TryGetRandomSpawn(const std::vector<engine::Ref<ISpawn>>& spawners, ISpawn*& chosen);
    void SpawnARandomSuit();

    static void Describe(engine::Schema<SuitcaseSpawners>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OfferPlaced();
};

}  // namespace Quenlo::Tillbrook::Suitcase
