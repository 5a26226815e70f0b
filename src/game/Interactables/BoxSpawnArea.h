// A stock area of one product sector: once the sector is bought it spawns a box at its first free spot
// every few seconds while the shelves of its products can take more than the player already carries, and
// it tells the player, through its channels, when a shelf of its products needs a box.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Utils/GameEvent.h"

namespace Quenlo::Tillbrook::Singletons {
struct BoxesSpawnInfo;
struct PlayerParameters;
}  // namespace Quenlo::Tillbrook::Singletons
namespace Quenlo::Tillbrook::Shelves {
class Shelf;
}

namespace Quenlo::Tillbrook::Interactables {

class BoxBehavior;
class BoxSpawnSpot;

class BoxSpawnArea : public engine::Behaviour {
public:
    std::vector<engine::Ref<Quenlo::Bank::Resource>> resources;
    engine::Ref<engine::SceneObject> spawnBoxTemplate;
    std::vector<engine::Ref<BoxSpawnSpot>> spawnSpots;
    engine::Ref<Quenlo::Utils::GameEvent> playerNeedsBox;
    engine::Ref<Quenlo::Utils::GameEvent> playerNoLongerNeedsBox;

    static inline engine::Event<> OnAnyBoxSpawned;

    int32_t EmptySpaceInShelvesOfMyType() const;
    bool ShelvesMyTypeHaveEmptySpace() const { return EmptySpaceInShelvesOfMyType() > 0; }
    bool ShouldActivateBoxes() const;
    bool SpawnAreaIsFull() const;
    BoxSpawnSpot* FirstFreeSpot() const;
    int32_t MyBoxesOnPlayerHands() const { return myBoxesOnPlayerHands; }
    void SetMyBoxesOnPlayerHands(int32_t value) { myBoxesOnPlayerHands = value < 0 ? 0 : value; }
    const std::vector<engine::Ref<BoxBehavior>>& BoxesSpawned() const { return boxesSpawned; }
    static Singletons::BoxesSpawnInfo& BoxesSpawnInfo();
    static Singletons::PlayerParameters& PlayerParameters();

    void SpawnNewBox();
    void Unlocked(Quenlo::Bank::Resource* resource);
    bool CheckUnlockValues();
    void BoxWasGrabbed(BoxBehavior* box);
    void BoxWasDestroyed(BoxBehavior* box);
    void CheckForNeedBoxEvent(Shelves::Shelf* shelf);
    void CheckForNoLongerNeedsBoxEvent(BoxBehavior* box);
    void CheckForNoLongerNeedsBoxEvent(Shelves::Shelf* shelf);

    static void Describe(engine::Schema<BoxSpawnArea>& s);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool IsMine(const BoxBehavior& box) const;
    void BoxWasThrown(BoxBehavior* box);
    void ForgetBoxOnHands(BoxBehavior* box);
    void RefreshSpawnedBoxes();
    void StartSpawning();
    engine::Routine SpawnLoop();

    struct CarriedBox {
        engine::Ref<BoxBehavior> box;
        int32_t units = 0;
        engine::EventToken thrown;
    };

    std::vector<engine::Ref<BoxBehavior>> boxesSpawned;
    // The boxes on the player's hands by identity, so a box thrown and grabbed again counts once.
    std::vector<CarriedBox> boxesOnPlayerHands;
    int32_t myBoxesOnPlayerHands = 0;
    bool raisedNeedBoxEvent = false;
    bool reportedTemplateWithoutBox = false;
    engine::Ref<Quenlo::Bank::Inventory> inventory;
    engine::RoutineHandle spawnLoop;
};

}  // namespace Quenlo::Tillbrook::Interactables
