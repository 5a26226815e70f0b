// The content check's rules for pools by id and the singleton table: what would crash or misbehave at
// start (a template that fills its own pool again, a pre-fill past the bound, a pool id listed twice, an
// entry that is no singleton asset) is reported before the game runs.
#include <set>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentCheck.h"
#include "src/Quenlo.Utils/ISingletonSO.h"
#include "src/Quenlo.Utils/Pools/PoolManager.h"
#include "src/Quenlo.Utils/SingletonSOTable.h"

namespace Quenlo::Utils {

namespace {

// The pools that making a copy of this object fills at once: those of every pool manager in its tree.
std::vector<ObjectPool*> PoolsFilledBy(const engine::SceneObject& made) {
    std::vector<ObjectPool*> out;
    for (PoolManager* manager : made.GetComponentsInChildren<PoolManager>(true))
        if (PoolGroup* group = manager->poolGroup.Get())
            for (auto& entry : group->Pools())
                if (ObjectPool* pool = entry.Get(); pool && pool->StartSize > 0 && pool->Template) out.push_back(pool);
    return out;
}

bool FillsItselfAgain(ObjectPool& start) {
    std::vector<ObjectPool*> open{&start};
    std::set<ObjectPool*> seen;
    while (!open.empty()) {
        ObjectPool* pool = open.back();
        open.pop_back();
        for (ObjectPool* next : PoolsFilledBy(*pool->Template.Get())) {
            if (next == &start) return true;
            if (seen.insert(next).second) open.push_back(next);
        }
    }
    return false;
}

void CheckPools(const engine::ContentRuleContext& check) {
    for (auto& asset : check.GetRuntime().Assets()) {
        if (auto* pool = dynamic_cast<ObjectPool*>(asset.get())) {
            if (pool->StartSize > PoolManager::MaxStartSize)
                check.Report(*pool, "/fields/StartSize",
                             "a start size of " + std::to_string(pool->StartSize) + " is past the most a pool makes (" +
                                 std::to_string(PoolManager::MaxStartSize) + ")");
            if (pool->StartSize > 0 && pool->Template && FillsItselfAgain(*pool))
                check.Report(*pool, "/fields/Template",
                             "template '" + pool->Template->Name() + "' fills pool '" + pool->Id +
                                 "' again when it is made: an endless instantiation");
        } else if (auto* group = dynamic_cast<PoolGroup*>(asset.get())) {
            std::set<std::string> ids;
            for (size_t i = 0; i < group->pools.size(); ++i)
                if (ObjectPool* listed = group->pools[i].Get(); listed && !ids.insert(listed->Id).second)
                    check.Report(*group, "/fields/pools/" + std::to_string(i),
                                 "pool id '" + listed->Id + "' is listed twice in the group");
        } else if (auto* table = dynamic_cast<SingletonSOTable*>(asset.get())) {
            for (size_t i = 0; i < table->singletonSOs.size(); ++i)
                if (engine::DataAsset* entry = table->singletonSOs[i].Get();
                    entry && !dynamic_cast<ISingletonSO*>(entry))
                    check.Report(*table, "/fields/singletonSOs/" + std::to_string(i),
                                 "'" + entry->Name() + "' is not a singleton asset");
        }
    }
}

[[maybe_unused]] const bool registered = engine::AddContentRule(CheckPools);

}  // namespace

}  // namespace Quenlo::Utils
