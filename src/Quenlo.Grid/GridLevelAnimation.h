// The level-up reveal: when the player level changes, groups what the new level opens into ticks by
// camera order and plays them one at a time, framing each with a camera and its target group.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/cameras/TargetGroup.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Grid/AnimationLogic.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Grid {

class GridBehaviour;

class GridLevelAnimation : public engine::Behaviour {
public:
    static inline engine::Event<> OnBeforeLevelAnimationStart;
    static inline engine::Event<> OnLevelAnimationStart;
    static inline engine::Event<> OnLevelAnimationEnd;
    engine::Ref<Quenlo::Upgrades::Upgrade> xpUpgrade;
    std::vector<engine::Ref<engine::VirtualCamera>> virtualCameras;
    std::vector<engine::Ref<engine::TargetGroup>> targetGroups;
    std::vector<engine::Ref<UnlockerBehaviour>> unlockers;
    std::vector<engine::Ref<GridCell>> cells;
    engine::Ref<AnimationLogic> animationLogic;
    float delayToStart = 1.f;
    float timeBeforeAnimation = 1.f;
    float timeAfterAnimation = 1.f;
    engine::Ref<GridBehaviour> gridBehaviour;
    bool isAnimation = false;
    engine::Event<engine::Vec3> OnSpawnParticle;
    int32_t cameraTick = 0;

    bool IsAnimation() const { return isAnimation; }
    // Each level change plays one reveal; one that comes while another plays waits for it.
    void UpdateLevel(int32_t oldValue, int32_t level);
    engine::Routine Animation(int32_t level, float seconds);
    engine::Routine UnlockTick(UnlockTickList tick);
    void SpawmParticle(engine::Vec3 position) { OnSpawnParticle.Invoke(position); }
    void SetCameras(std::vector<engine::Ref<engine::VirtualCamera>> cameras) { virtualCameras = std::move(cameras); }
    void SetTargetGroups(std::vector<engine::Ref<engine::TargetGroup>> groups) { targetGroups = std::move(groups); }
    size_t QueuedLevels() const { return queued.size(); }

    static void Describe(engine::Schema<GridLevelAnimation>& s);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine PlayQueued();
    // The cells and unlockers still alive, as the logic takes them.
    std::pair<CellList, UnlockerList> LiveLists() const;
    engine::Ref<Quenlo::Upgrades::Upgrade> subscribedLevel;
    std::deque<int32_t> queued;
    bool playing = false;
};

}  // namespace Quenlo::Grid
