// A part of the market floor that can be closed off by one of its dirt puddles: while a puddle shows, its
// blocking collider is on and its closed-off look is shown.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"
#include "src/game/IAnimatedCoinText.h"

namespace Quenlo::Tillbrook::Singletons {
struct DirtMechanicParameters;
}

namespace Quenlo::Tillbrook::Interactables {

class DirtClumpBehavior;

class DirtSpawnArea : public engine::Behaviour, public IAnimatedCoinText {
public:
    engine::Ref<engine::SceneObject> visualOnlyWhenClosedOff;
    float disableVisualAfterDelay = 1.f;

    engine::Event<> OnAreaSpawnedDirt;
    engine::Event<> OnAreaCleanedOfDirt;
    static inline engine::Event<DirtSpawnArea*> OnAnyAreaSpawnedDirt;
    static inline engine::Event<DirtSpawnArea*> OnAnyAreaCleanedOfDirt;

    bool HasSpotActive() const;
    const std::vector<engine::Ref<DirtClumpBehavior>>& SpawnSpotsInThisArea() const { return spawnSpotsInThisArea; }
    engine::Collider* Collider() const { return collider.Get(); }
    static Singletons::DirtMechanicParameters& DirtParams();

    void SpawnRandomDirtSpot();

    static void Describe(engine::Schema<DirtSpawnArea>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnAnyDirtCleaned(DirtClumpBehavior* puddle);
    engine::Routine HideVisualAfterDelay();

    std::vector<engine::Ref<DirtClumpBehavior>> spawnSpotsInThisArea;
    engine::Ref<engine::Collider> collider;
    engine::RoutineHandle hideVisual;
};

}  // namespace Quenlo::Tillbrook::Interactables
