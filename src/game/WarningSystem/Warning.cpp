/*
 * Keeps warnings in a vector sorted so that the one to show sits at the back. Add copies the
 * priority and a running number into an entry and inserts it in place; Top reads from the back.
 * Add and Remove refresh debugList before they raise their event, so listeners see the finished
 * state.
 */
#include "src/game/WarningSystem/Warning.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::WarningSystem {

// The target is set on the copy alone, so one asset can serve several triggers with different
// targets.
Warning* Warning::CloneWarning(engine::SceneObject* pointToTransform) const {
    engine::Runtime* runtime = GetRuntime();
    if (!runtime) return nullptr;
    auto* copy = runtime->CopyAsset(*this);
    copy->SetPointTowardsTransform(pointToTransform);
    return copy;
}

void Warning::Describe(engine::Schema<Warning>& s) {
    s.Field("priority", &Warning::priority)
        .Field("warningIcon", &Warning::warningIcon)
        .Field("pointTowardsTransform", &Warning::pointTowardsTransform);
}

bool WarningQueue::Add(Warning* warning) {
    if (!warning) return false;
    // Destroyed copies (their scene gone without a remove) leave the queue here too.
    std::erase_if(entries_, [](const Entry& e) { return !e.warning; });
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.warning.Get() == warning; }))
        return false;
    Entry entry{engine::Ref<Warning>(warning), warning->Priority(), nextOrder_++};
    auto before = [](const Entry& a, const Entry& b) {
        // Among equals the higher order sorts first: two warnings of priority 0 with orders 0 and
        // 1 are stored as 1, 0, and the earlier one is at the back.
        return a.priority != b.priority ? a.priority < b.priority : a.order > b.order;
    };
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry, before), entry);
    RebuildDebugList();
    OnWarningAdded.Invoke();
    return true;
}

bool WarningQueue::Remove(Warning* warning) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return warning && e.warning.Get() == warning; });
    // Noted before the erase, which invalidates the iterator.
    const bool removed = it != entries_.end();
    if (removed) entries_.erase(it);
    RebuildDebugList();
    if (removed) OnWarningRemoved.Invoke();
    return removed;
}

Warning* WarningQueue::Top() const {
    // An entry whose warning was destroyed stays until the next Add, so it is skipped here.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (auto* w = it->warning.Get()) return w;
    return nullptr;
}

void WarningQueue::RebuildDebugList() {
    debugList.clear();
    for (auto& e : entries_) debugList.push_back(e.warning);
}

}  // namespace Quenlo::Tillbrook::WarningSystem

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::WarningSystem::Warning, "Quenlo.Tillbrook.WarningSystem.Warning",
                     engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::WarningSystem::WarningQueue, "Quenlo.Tillbrook.WarningSystem.WarningQueue",
                     engine::DataAsset)
