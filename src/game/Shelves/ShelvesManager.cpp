/*
 * Keeps the lists of active, boostable and boosted shelves and answers questions about stock by
 * walking them. Shelves enter and leave through pairs of add and remove calls, and the fill
 * queries go through ForEachActive. If boostShelvesOnTimer is set, a routine offers boosts to idle
 * shelves at random times while fewer than the limit are boosted. SetUp clears the boost lists, so
 * boosts have to register after it.
 */
#include "src/game/Shelves/ShelvesManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/QenCollectionExtensions.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfBoost.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Shelves {

namespace {
// Runs fn on active shelves that still exist and have an inventory, so callbacks use Inventory()
// untested. The loop walks the live list: fn must not add or remove active shelves, or the
// iteration breaks.
template <class Fn>
void ForEachActive(Fn&& fn) {
    auto* manager = ShelvesManager::Instance();
    if (!manager) return;
    for (auto& ref : manager->ActiveShelves())
        if (Shelf* shelf = ref.Get(); shelf && shelf->Inventory()) fn(*shelf);
}

// False for null or an item already in the list, so a repeated registration changes nothing.
template <class T>
bool AddOnce(std::vector<engine::Ref<T>>& list, T* item) {
    if (!item || std::find(list.begin(), list.end(), item) != list.end()) return false;
    list.emplace_back(item);
    return true;
}

// Takes out the first match and keeps the order of the rest; false when the item is null or
// absent.
template <class T>
bool RemoveFrom(std::vector<engine::Ref<T>>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (!item || it == list.end()) return false;
    list.erase(it);
    return true;
}

// Boxes and stock areas sit below the shelves and ask them through ShelfDemand.
[[maybe_unused]] const bool demandAnswered =
    (Interactables::ShelfDemand::SetQueries(&ShelvesManager::EmptySpaceInShelvesOfTypes,
                                            [](const Shelf& shelf) { return shelf.Product(); }),
     true);
}  // namespace

const std::vector<engine::Ref<ShelvesManager::Resource>>& ShelvesManager::Products() {
    // The method returns a reference, so the empty answer needs storage that outlives the call.
    static const std::vector<engine::Ref<Resource>> none;
    auto* manager = Instance();
    return manager ? manager->products : none;
}

// AddActive appends, so the back is the shelf most recently made active among those still listed.
Shelf* ShelvesManager::LastUnlockedShelf() const {
    return activeShelves.empty() ? nullptr : activeShelves.back().Get();
}

int32_t ShelvesManager::NumberOfFullShelves() {
    int32_t full = 0;
    ForEachActive([&](Shelf& shelf) { full += shelf.Inventory()->IsFull() ? 1 : 0; });
    return full;
}

bool ShelvesManager::AreAllShelvesFull() {
    auto* manager = Instance();
    if (!manager || manager->activeShelves.empty()) return false;
    // The size also counts listed shelves that ForEachActive skips, so one shelf without an
    // inventory keeps the answer false. With 3 listed, 3 must be full.
    return NumberOfFullShelves() >= static_cast<int32_t>(manager->activeShelves.size());
}

// Returns a copy, so the caller can loop over it while boosts start or end.
std::vector<engine::Ref<Shelf>> ShelvesManager::BoostedShelves() {
    auto* manager = Instance();
    return manager ? manager->boostedShelves : std::vector<engine::Ref<Shelf>>{};
}

int32_t ShelvesManager::NumberOfBoostedShelves() {
    auto* manager = Instance();
    return manager ? static_cast<int32_t>(manager->boostedShelves.size()) : 0;
}

// Averages the fractions, giving a small shelf the same weight as a large one: 2 of 4 and 10 of 10
// give (0.5 + 1) / 2 = 0.75, not 12 / 14.
float ShelvesManager::NormalizedFillAcrossAllShelves() {
    float sum = 0.f;
    int32_t count = 0;
    ForEachActive([&](Shelf& shelf) {
        sum += shelf.Inventory()->Percent();
        ++count;
    });
    return count == 0 ? 0.f : sum / static_cast<float>(count);
}

float ShelvesManager::PercentageFillOfMarket() { return NormalizedFillAcrossAllShelves() * 100.f; }

int32_t ShelvesManager::NumberOfShelvesAboveFillThreshold(float fillThreshold) {
    int32_t count = 0;
    ForEachActive([&](Shelf& shelf) { count += shelf.Inventory()->Percent() >= fillThreshold / 100.f ? 1 : 0; });
    return count;
}

std::vector<Shelf*> ShelvesManager::ListOfShelfType(const Resource* resource, bool includeExotics) {
    std::vector<Shelf*> out;
    ForEachActive([&](Shelf& shelf) {
        if (shelf.Product() == resource && (includeExotics || !shelf.IsExotic())) out.push_back(&shelf);
    });
    return out;
}

// Exotic shelves are left out, boosted or not.
int32_t ShelvesManager::EmptySpaceInShelvesOfType(const Resource* productType) {
    int32_t space = 0;
    for (auto* shelf : ListOfShelfType(productType, false)) space += shelf->Inventory()->Remaining();
    return space;
}

// Null entries are skipped; a type listed twice has its space counted twice.
int32_t ShelvesManager::EmptySpaceInShelvesOfTypes(const std::vector<engine::Ref<Resource>>& productTypes) {
    int32_t space = 0;
    for (auto& type : productTypes)
        if (type) space += EmptySpaceInShelvesOfType(type.Get());
    return space;
}

// The result refers to the manager's own cache, which the next call clears and refills; copy it to
// keep it. An exotic shelf contributes its product just while it is in boostedShelves, and a
// product on several shelves appears once.
const std::vector<ShelvesManager::Resource*>& ShelvesManager::AvailableResources() {
    static std::vector<Resource*> none;
    auto* manager = Instance();
    if (!manager) return none;
    auto& cache = manager->availableResourcesCache;
    cache.clear();
    ForEachActive([&](Shelf& shelf) {
        Resource* product = shelf.Product();
        bool sells = !shelf.IsExotic() || std::find(manager->boostedShelves.begin(), manager->boostedShelves.end(),
                                                    &shelf) != manager->boostedShelves.end();
        if (product && sells && std::find(cache.begin(), cache.end(), product) == cache.end()) cache.push_back(product);
    });
    return cache;
}

Shelf* ShelvesManager::GetRandomShelf() {
    auto* manager = Instance();
    if (!manager) return nullptr;
    return QenIListExtensions::GetRandom(manager->activeShelves, manager).Get();
}

std::vector<Shelf*> ShelvesManager::GetRandomShelves(int32_t shelves) {
    auto* manager = Instance();
    if (!manager) return {};
    std::vector<Shelf*> out;
    for (auto& ref : QenIListExtensions::GetRandom(manager->activeShelves, shelves, manager)) out.push_back(ref.Get());
    return out;
}

// Exotic shelves count here whether or not they are boosted.
Shelf* ShelvesManager::GetRandomShelf(const Resource* resource) {
    return QenIListExtensions::GetRandom(ListOfShelfType(resource, true), Instance());
}

std::vector<Shelf*> ShelvesManager::GetRandomShelves(int32_t shelves, const Resource* resource, bool includeExotics) {
    return QenIListExtensions::GetRandom(ListOfShelfType(resource, includeExotics), shelves, Instance());
}

void ShelvesManager::FillAllShelves() {
    ForEachActive([](Shelf& shelf) { shelf.FillShelfImmediatly(); });
}

void ShelvesManager::EmptyAllShelves() {
    ForEachActive([](Shelf& shelf) { shelf.Inventory()->Clear(); });
}

void ShelvesManager::AllowBoostAllShelves() {
    auto* manager = Instance();
    if (!manager) return;
    for (auto& boost : manager->boostableShelves)
        if (boost) boost->AllowBoost();
}

// Unlike AddOnce this does not look for duplicates: a shelf added twice counts twice in the
// queries, and RemoveActive takes out one entry per call. Pair the calls.
void ShelvesManager::AddActive(Shelf* shelf) {
    if (shelf) activeShelves.emplace_back(shelf);
}

void ShelvesManager::RemoveActive(Shelf* shelf) { RemoveFrom(activeShelves, shelf); }

bool ShelvesManager::AddBoostableShelf(ShelfBoost* boost) {
    auto* manager = Instance();
    return manager && AddOnce(manager->boostableShelves, boost);
}

bool ShelvesManager::RemoveBoostableShelf(ShelfBoost* boost) {
    auto* manager = Instance();
    return manager && RemoveFrom(manager->boostableShelves, boost);
}

bool ShelvesManager::AddBoostedShelf(Shelf* shelf) {
    auto* manager = Instance();
    return manager && AddOnce(manager->boostedShelves, shelf);
}

bool ShelvesManager::RemoveBoostedShelf(Shelf* shelf) {
    auto* manager = Instance();
    return manager && RemoveFrom(manager->boostedShelves, shelf);
}

// Files the shelf under its product at this moment; Remove looks under the product it has then, so
// the product must not change in between.
void ShelvesManager::Add(Shelf* shelf, ShelfMap& map) {
    if (!shelf) return;
    map[shelf->Product()].emplace_back(shelf);
}

void ShelvesManager::Remove(Shelf* shelf, ShelfMap& map) {
    if (!shelf) return;
    auto it = map.find(shelf->Product());
    if (it == map.end()) return;
    RemoveFrom(it->second, shelf);
    if (it->second.empty()) map.erase(it);
}

void ShelvesManager::PrintAvailableResources() {
    engine::Log::Info("Resources:");
    for (auto* product : AvailableResources())
        if (product) engine::Log::Info("\t " + product->Name());
}

bool ShelvesManager::SetUp() {
    // The base class can refuse the set-up, and then the lists stay untouched.
    if (!Singleton<ShelvesManager>::SetUp()) return false;
    boostableShelves.clear();
    boostableShelves.reserve(4);
    boostedShelves.clear();
    boostedShelves.reserve(4);
    availableResourcesCache.reserve(8);
    shelves.clear();
    for (auto* shelf : GetRuntime().FindObjectsOfType<Shelf>(true)) shelves.emplace_back(shelf);
    return true;
}

void ShelvesManager::Start() {
    if (boostShelvesOnTimer) checkBoostRoutine = StartRoutine(CheckBoostRoutine());
}

engine::Routine ShelvesManager::CheckBoostRoutine() {
    while (true) {
        auto& params = ShelfParams();
        // The limit is tested before the wait, against boosts running rather than offers made.
        // With a limit of 2 and 1 boosted, the routine waits a random time and then makes one
        // offer if a shelf is idle.
        if (NumberOfBoostedShelves() < params.maxBoostedShelvesAtOnce) {
            co_await engine::Seconds{
                engine::Random::Range(params.randomTimeToEnableMinMax.x, params.randomTimeToEnableMinMax.y)};
            // Built after the wait, so a shelf boosted in the meantime is left out.
            std::vector<ShelfBoost*> idle;
            for (auto& boost : boostableShelves)
                if (boost && !boost->IsBoosted()) idle.push_back(boost.Get());
            if (!idle.empty()) QenIListExtensions::GetRandom(idle, this)->AllowBoost();
        } else {
            // Without this pause the loop would spin within one frame while the limit is reached.
            co_await engine::NextFrame{};
        }
    }
}

Singletons::ShelfParameters& ShelvesManager::ShelfParams() {
    return Singletons::SceneParameters::GetSceneParameters().shelfParameters;
}

void ShelvesManager::Describe(engine::Schema<ShelvesManager>& s) {
    s.Field("boostShelvesOnTimer", &ShelvesManager::boostShelvesOnTimer).Field("products", &ShelvesManager::products);
}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::ShelvesManager, "Quenlo.Tillbrook.Shelves.ShelvesManager",
                     Quenlo::Utils::SingletonBase)
