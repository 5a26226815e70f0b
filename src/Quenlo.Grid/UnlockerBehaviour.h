// An unlockable object standing on a cell's position that is not a cell itself; the program has no
// concrete form of it, content-defined ones derive from it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Grid/GridTypes.h"

namespace Quenlo::Grid {

class CellTransform;
class GridBehaviour;

class UnlockerBehaviour : public engine::Behaviour, public IAnimationUnlocker {
public:
    engine::Event<> OnUnlock;
    static inline engine::Event<UnlockerBehaviour*> OnAnyUnlock;  // declared for listeners; never raised
    engine::Ref<CellTransform> cellTransform;
    engine::Ref<GridBehaviour> gridBehaviour;
    int32_t cameraOrder = 0;

    virtual int32_t LevelRequest() const = 0;
    virtual void LoadUnlock() = 0;

    bool CellIsActive();
    bool IsUnlockable() { return CellIsActive(); }
    void ActiveOnPositionEvent(int32_t x, int32_t y, bool isStart);
    void LockState(bool unlock);

    engine::Transform& UnlockerTransform() override { return GetTransform(); }
    int32_t CameraOrder() const override { return cameraOrder; }
    void SetCameraOrder(int32_t order) override { cameraOrder = order; }

    static void Describe(engine::Schema<UnlockerBehaviour>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::Component>> unlockables;
};

}  // namespace Quenlo::Grid
