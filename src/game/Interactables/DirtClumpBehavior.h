// A dirt puddle on the market floor: a set of dirt bits that vanish under the cleaner in front of the
// player; once enough are gone it pays its reward, shrinks away and hides, and its area opens again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/game/IAnimatedCoinText.h"
#include "src/game/Interactables/ISector.h"

namespace Quenlo::Tillbrook::Singletons {
struct DirtMechanicParameters;
}

namespace Quenlo::Tillbrook::Interactables {

class DirtBit;

class DirtClumpBehavior : public engine::Behaviour,
                          public IAnimatedCoinText,
                          public Quenlo::Market::Sectors::IChangedSector {
public:
    engine::Ref<Quenlo::Bank::Resource> currency;
    engine::Ref<Quenlo::Utils::GameEvent> dirtSpawnedEvent;
    engine::Ref<Quenlo::Utils::GameEvent> dirtAboutToBeCleanedEvent;
    engine::Ref<Quenlo::Utils::GameEvent> dirtCleanedEvent;
    engine::Ref<engine::Collider> cleanerObject;
    engine::Ref<engine::ParticleSystem> cleanerParticles;
    engine::Ref<engine::SceneObject> cleanerVisual;
    engine::Ref<engine::SceneObject> visualToScale;  // the puddle's own object when unset
    engine::Ref<Quenlo::Bank::Resource> sector;

    engine::Event<> OnDirtSpawned;
    engine::Event<> OnAboutToBeCleaned;
    engine::Event<> OnDirtCleaned;
    static inline engine::Event<DirtClumpBehavior*> OnAnyDirtSpawned;
    static inline engine::Event<DirtClumpBehavior*> OnAnyDirtCleaned;
    // The player stepped into a puddle.
    static inline engine::Event<> OnPlayerCleaning;
    static inline engine::Event<DirtClumpBehavior*> OnAnyCleaning;
    // The player left it, or it was cleaned or disabled while the player stood in it.
    static inline engine::Event<> OnPlayerStoppedCleaning;
    static inline engine::Event<int32_t> OnPayoutForCleaning;

    // The player's turning part, which the cleaner sits in front of; the player library sets it at load.
    // Without it the cleaner follows the transform of the player's collider.
    using TurnLookup = engine::Transform* (*)();
    static void SetPlayerTurnLookup(TurnLookup lookup) { playerTurnLookup = lookup; }

    int32_t NumberOfDirtSpotsActive() const { return static_cast<int32_t>(dirtBits.size()); }
    bool DirtSpotIsClean() const;
    bool DirtAlreadyCleaned() const { return dirtAlreadyCleaned; }
    bool PlayerCleaningHere() const { return playerCleaningHere; }
    int32_t StartingNumberOfSpots() const { return startingNumberOfSpots; }
    Quenlo::Bank::Resource* Sector() const { return sector.Get(); }
    static Singletons::DirtMechanicParameters& DirtMechanicParams();

    void RemoveDirtBit(DirtBit* bit);
    void CleanInstantly();
    void OnChangedSector(Quenlo::Bank::Resource* resource) override { sector.Reset(resource); }

    static void Describe(engine::Schema<DirtClumpBehavior>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Transform& VisualToScale();
    void ActivateCleaner();
    void DeactivateCleaner();
    void PlaceCleaner();
    engine::Routine RaiseSpawnedNextFrame();
    engine::Routine CleanUp();

    std::vector<engine::Ref<DirtBit>> dirtBits;
    int32_t startingNumberOfSpots = 0;
    bool playerCleaningHere = false;
    bool dirtAlreadyCleaned = false;
    bool cleanUpStarted = false;
    engine::Ref<engine::SceneObject> player;
    engine::Vec3 startingScale{1.f};

    static inline TurnLookup playerTurnLookup = nullptr;
};

}  // namespace Quenlo::Tillbrook::Interactables
