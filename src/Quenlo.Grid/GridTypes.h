// Small shared types of the land grid: a cell's stored record, the persistence and reveal interfaces.
#pragma once

#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/core/Types.h"

namespace Quenlo::Grid {

struct CellData {
    int32_t index = 0;
    bool active = false;
    friend bool operator==(const CellData& a, const CellData& b) { return a.index == b.index; }
    // Authored too: a board's first cells start active this way until the store says otherwise.
    static void Describe(engine::Schema<CellData>& s) {
        s.Field("index", &CellData::index).Field("active", &CellData::active);
    }
};

class IPersistenceData {
public:
    virtual ~IPersistenceData() = default;
    virtual void Load() = 0;
    virtual void Save() = 0;
};

// Something a level-up reveals in the tick of its camera order.
class IAnimationUnlocker {
public:
    virtual ~IAnimationUnlocker() = default;
    virtual engine::Transform& UnlockerTransform() = 0;
    virtual int32_t CameraOrder() const = 0;
    virtual void SetCameraOrder(int32_t order) = 0;
    virtual void AnimationUnlock() = 0;
};

}  // namespace Quenlo::Grid
