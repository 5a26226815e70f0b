// A shelf: the place where one product is stocked (a one-slot inventory) and sold. The player fills it
// from a carried box; customers take its units. Every change of its stock is raised class-wide.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.SaveSystem/PersistentIntegerBehaviour.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/game/ITeleportToFront.h"
#include "src/game/Interactables/IGrabbable.h"
#include "src/game/Interactables/IInteractable.h"
#include "src/game/Interactables/ISector.h"
#include "src/game/Interactables/ShelfDemand.h"

namespace Quenlo::Tutorials {
class Tutorial;
}

#include "src/game/Singletons/EMarketPhase.h"

namespace Quenlo::Tillbrook::Singletons {
struct ShelfParameters;
}

namespace Quenlo::Tillbrook::Shelves {

class ShelfVisual;

class Shelf : public engine::Behaviour,
              public Interactables::IInteractable,
              public ITeleportToFront,
              public Quenlo::Market::Sectors::IChangedSector,
              public Quenlo::Market::Sectors::ISector {
public:
    static constexpr float StartUpDelay = 0.9f;

    float fillSpeed = 12.f;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    engine::Ref<Quenlo::Bank::Inventory> inventory;
    engine::Ref<Quenlo::SaveSystem::PersistentIntegerBehaviour> storeFillPersistence;
    engine::Ref<ShelfVisual> shelfVisual;
    engine::Ref<Quenlo::Utils::GameEvent> shelfFillIsLowEvent;
    engine::Ref<Quenlo::Utils::GameEvent> shelfFillNormalEvent;
    bool printLogs = false;
    bool isExotic = false;

    static inline engine::Event<Shelf*, int32_t> OnShelfFillChanged;                // new amount
    static inline engine::Event<Shelf*, int32_t, int32_t> OnShelfFillChangedValue;  // new, old amount
    // Boxes below the shelves hear these two through ShelfDemand.
    static inline engine::Event<Shelf*>& OnShelfFilled = Interactables::ShelfDemand::OnShelfFilled;
    static inline engine::Event<Shelf*>& OnShelfFillIsLow = Interactables::ShelfDemand::OnShelfFillIsLow;
    static inline engine::Event<Shelf*> OnShelfFillIsNormal;
    // The stored count came back one frame after enable; whoever judged the shelves at start judges again.
    static inline engine::Event<Shelf*> OnShelfFillRestored;

    // Slot 0's resource; nothing when the inventory has no slot.
    Quenlo::Bank::Resource* Product() const;
    Quenlo::Bank::Resource* Resource() const override { return Product(); }
    bool IsExotic() const { return isExotic; }
    Quenlo::Bank::Inventory* Inventory() const { return inventory.Get(); }
    ShelfVisual* Visual() const { return shelfVisual.Get(); }
    static Singletons::ShelfParameters& ShelfParameters();

    bool IsInteractionActive() const override { return isInteractionActive; }
    // The stock is not full.
    bool CanInteractWith() const override;
    bool IsBeingFilled() const { return objectFillingShelf.Get() != nullptr; }
    float FillProgress() const { return fillProgress; }
    void SetFillProgress(float value);
    engine::Transform* ObjectInteractingWith() const;
    void SetObjectInteractingWith(engine::Transform* value);
    engine::Transform* TransformFillingShelf() const;
    // Staff who fill the shelf without a box take this place, so the units fly in from them.
    void SetTransformFillingShelf(engine::SceneObject* filler) { transformFillingShelf.Reset(filler); }
    Interactables::IGrabbable* ObjectFillingShelf() const { return objectFillingShelf.Get(); }

    void EnterInteraction(Interactables::IInteractor* interactor, float withDelay) override;
    void LeaveInteraction(Interactables::IInteractor* interactor, float withDelay) override;
    void StopFill(Interactables::IGrabbable* grabbable);
    void FillShelfImmediatly();
    void FillShelfUntilFull(float fillingSpeed);
    void AutoFillShelfWithoutBox();
    engine::Vec3 GetClosestInteractionArea(const engine::Vec3& closestToPosition);
    void CheckInteractionAreas();
    void CallShelfFillEvents();
    // A frame phase handler too: the test runs on every phase change.
    void OnMarketPhaseChanged(Singletons::EMarketPhase phase);
    void TeleporToFront(engine::Transform& obj) override;
    void OnChangedSector(Quenlo::Bank::Resource* resource) override;

    static void Describe(engine::Schema<Shelf>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnStockChanged(int32_t oldAmount, int32_t newAmount);
    void OnBoxEmptied(Interactables::IGrabbable* grabbable) { StopFill(grabbable); }
    void SizeToVisual(bool startFull);
    engine::Routine StartUpRoutine();
    engine::Routine FillUntilFullRoutine(float fillingSpeed);

    float fillProgress = 0.f;
    bool isInteractionActive = false;
    bool filling = false;
    // Transforms are kept through their scene objects.
    engine::Ref<engine::SceneObject> objectInteractingWith;
    engine::Ref<engine::SceneObject> transformFillingShelf;
    engine::Ref<Interactables::IGrabbable> objectFillingShelf;
    engine::Ref<engine::Component> boxFillingShelf;
    engine::RoutineHandle startUpRoutine;
    engine::RoutineHandle fillUntilFullRoutine;
};

}  // namespace Quenlo::Tillbrook::Shelves
