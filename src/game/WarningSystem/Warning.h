// Warnings that point the player at a place that needs attention, and the queue that orders them: the
// highest priority first, the one queued earlier first among equal priorities.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/render/Texture.h"

namespace Quenlo::Tillbrook::WarningSystem {

class Warning : public engine::DataAsset {
public:
    int32_t priority = 0;
    engine::Ref<engine::Sprite> warningIcon;
    engine::Ref<engine::SceneObject> pointTowardsTransform;

    int32_t Priority() const { return priority; }
    void SetPriority(int32_t value) { priority = value; }
    engine::Sprite* WarningIcon() const { return warningIcon.Get(); }
    engine::SceneObject* PointTowardsTransform() const { return pointTowardsTransform.Get(); }
    void SetPointTowardsTransform(engine::SceneObject* target) { pointTowardsTransform.Reset(target); }

    // A run-time copy of this asset pointing at `pointToTransform`; none outside a runtime.
    Warning* CloneWarning(engine::SceneObject* pointToTransform) const;

    static void Describe(engine::Schema<Warning>& s);
};

class WarningQueue : public engine::DataAsset {
public:
    engine::Event<> OnWarningAdded;
    engine::Event<> OnWarningRemoved;

    int32_t WarningsOnQueue() const { return static_cast<int32_t>(entries_.size()); }
    // Refuses only a missing warning or one already queued.
    bool Add(Warning* warning);
    // Removes exactly this warning object, never another of the same priority.
    bool Remove(Warning* warning);
    // The warning shown first, or none when the queue is empty.
    Warning* Top() const;
    // Ascending: the last entry is the one shown. For inspection.
    const std::vector<engine::Ref<Warning>>& DebugList() const { return debugList; }

    static void Describe(engine::Schema<WarningQueue>&) {}

private:
    struct Entry {
        engine::Ref<Warning> warning;
        int32_t priority;  // as queued: a later change of the copy's priority does not reorder the queue
        uint64_t order;
    };
    void RebuildDebugList();

    std::vector<Entry> entries_;  // ascending: lower priority first, among equals the later insertion first
    std::vector<engine::Ref<Warning>> debugList;
    uint64_t nextOrder_ = 0;
};

}  // namespace Quenlo::Tillbrook::WarningSystem
