// The scene registry of enabled shelves and the fill measures that the rest of the game asks for. The
// class-wide queries answer 0, false, nothing or an empty list when the scene has no manager.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::Tillbrook::Singletons {
struct ShelfParameters;
}

namespace Quenlo::Tillbrook::Shelves {

class Shelf;
class ShelfBoost;

class ShelvesManager : public Quenlo::Utils::Singleton<ShelvesManager> {
public:
    using Resource = Quenlo::Bank::Resource;
    using ShelfMap = std::map<const Resource*, std::vector<engine::Ref<Shelf>>>;

    bool boostShelvesOnTimer = false;
    std::vector<engine::Ref<Resource>> products;

    static const std::vector<engine::Ref<Resource>>& Products();
    const std::vector<engine::Ref<Shelf>>& ActiveShelves() const { return activeShelves; }
    Shelf* LastUnlockedShelf() const;
    static int32_t NumberOfFullShelves();
    static bool AreAllShelvesFull();
    static std::vector<engine::Ref<Shelf>> BoostedShelves();
    static int32_t NumberOfBoostedShelves();
    static float NormalizedFillAcrossAllShelves();
    static float PercentageFillOfMarket();
    // Active shelves (exotic ones too) whose fill fraction is at least fillThreshold / 100.
    static int32_t NumberOfShelvesAboveFillThreshold(float fillThreshold);
    static std::vector<Shelf*> ListOfShelfType(const Resource* resource, bool includeExotics);
    static int32_t EmptySpaceInShelvesOfType(const Resource* productType);
    static int32_t EmptySpaceInShelvesOfTypes(const std::vector<engine::Ref<Resource>>& productTypes);
    // The products customers can buy now; the same list is refilled on every call.
    static const std::vector<Resource*>& AvailableResources();
    static Shelf* GetRandomShelf();
    static std::vector<Shelf*> GetRandomShelves(int32_t shelves);
    static Shelf* GetRandomShelf(const Resource* resource);
    static std::vector<Shelf*> GetRandomShelves(int32_t shelves, const Resource* resource, bool includeExotics);
    static void FillAllShelves();
    static void EmptyAllShelves();
    static void AllowBoostAllShelves();
    void AddActive(Shelf* shelf);
    void RemoveActive(Shelf* shelf);
    static bool AddBoostableShelf(ShelfBoost* boost);
    static bool RemoveBoostableShelf(ShelfBoost* boost);
    static bool AddBoostedShelf(Shelf* shelf);
    static bool RemoveBoostedShelf(Shelf* shelf);
    void Add(Shelf* shelf, ShelfMap& map);
    void Remove(Shelf* shelf, ShelfMap& map);
    void PrintAvailableResources();
    static Singletons::ShelfParameters& ShelfParams();

    static void Describe(engine::Schema<ShelvesManager>& s);

protected:
    bool SetUp() override;
    void Start() override;

private:
    engine::Routine CheckBoostRoutine();

    std::vector<engine::Ref<Shelf>> shelves;
    engine::RoutineHandle checkBoostRoutine;
    std::vector<engine::Ref<ShelfBoost>> boostableShelves;
    std::vector<engine::Ref<Shelf>> boostedShelves;
    std::vector<engine::Ref<Shelf>> activeShelves;
    std::vector<Resource*> availableResourcesCache;
};

}  // namespace Quenlo::Tillbrook::Shelves
