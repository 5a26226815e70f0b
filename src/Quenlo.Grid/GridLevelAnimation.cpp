/*
 * Plays the level-up reveal as a chain of routines. UpdateLevel queues the level and starts
 * PlayQueued if none is running; that awaits Animation for each level, which asks the animation
 * logic for ticks and awaits UnlockTick for each. Objects can vanish during a wait, so references
 * are resolved again before use. Start takes the cells and unlockers once, so ones created later
 * have no part in a reveal.
 */
#include "src/Quenlo.Grid/GridLevelAnimation.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "src/Quenlo.Grid/GridBehaviour.h"
#include "src/Quenlo.Grid/GridCell.h"
#include "src/Quenlo.Grid/UnlockerBehaviour.h"

namespace Quenlo::Grid {

void GridLevelAnimation::Awake() {
    if (!gridBehaviour) gridBehaviour.Reset(GetComponent<GridBehaviour>());
    if (auto* level = gridBehaviour ? gridBehaviour->LevelUpgrade() : nullptr) {
        level->OnUpdateLevel.Add(this, &GridLevelAnimation::UpdateLevel);
        // Kept apart from the board's link so that OnDestroy removes the handler from the same
        // upgrade it was added to.
        subscribedLevel.Reset(level);
    }
}

void GridLevelAnimation::OnDestroy() {
    if (auto* level = subscribedLevel.Get()) level->OnUpdateLevel.Remove(this, &GridLevelAnimation::UpdateLevel);
}

void GridLevelAnimation::Start() {
    unlockers.clear();
    for (auto* unlocker : GetRuntime().FindObjectsOfType<UnlockerBehaviour>(true)) unlockers.emplace_back(unlocker);
    if (auto* board = gridBehaviour.Get()) cells = board->Cells();
}

void GridLevelAnimation::UpdateLevel(int32_t, int32_t level) {
    // Two reveals would share the tick counter and the target groups, so they play in turn.
    queued.push_back(level);
    if (!playing) StartRoutine(PlayQueued());
}

engine::Routine GridLevelAnimation::PlayQueued() {
    playing = true;
    // The queue is tested again after each reveal, so a level that arrives during one is picked up
    // here.
    while (!queued.empty()) {
        const int32_t level = queued.front();
        queued.pop_front();
        co_await Animation(level, delayToStart);
    }
    playing = false;
}

engine::Routine GridLevelAnimation::Animation(int32_t level, float seconds) {
    isAnimation = true;
    OnBeforeLevelAnimationStart.Invoke();
    co_await engine::Seconds{seconds};
    OnLevelAnimationStart.Invoke();
    std::vector<UnlockTickList> ticks;
    if (auto* logic = animationLogic.Get()) {
        auto [cellList, unlockerList] = LiveLists();
        // The logic gets copies, so entries BeforeAnimation adds or removes do not change what
        // GetTicks sees.
        logic->BeforeAnimation(level, CellList(cellList), UnlockerList(unlockerList));
        ticks = logic->GetTicks(level, CellList(cellList), UnlockerList(unlockerList));
    }
    for (auto& tick : ticks) co_await UnlockTick(tick);
    if (auto* logic = animationLogic.Get()) {
        // Built afresh, as raw pointers from before the ticks may have died during the waits.
        auto [cellList, unlockerList] = LiveLists();
        logic->AfterAnimation(level, cellList, unlockerList);
    }
    for (auto& camera : virtualCameras)
        if (auto* c = camera.Get()) c->Owner().SetActive(false);
    // The next reveal starts again at the first group and camera.
    cameraTick = 0;
    OnLevelAnimationEnd.Invoke();
    isAnimation = false;
    // Comes last, so isAnimation is already false for whatever this check sets off.
    if (auto* xp = xpUpgrade.Get()) xp->CheckMaxLevel();
}

std::pair<CellList, UnlockerList> GridLevelAnimation::LiveLists() const {
    std::pair<CellList, UnlockerList> lists;
    for (auto& c : cells)
        if (auto* cell = c.Get()) lists.first.push_back(cell);
    for (auto& u : unlockers)
        if (auto* unlocker = u.Get()) lists.second.push_back(unlocker);
    return lists;
}

engine::Routine GridLevelAnimation::UnlockTick(UnlockTickList tick) {
    // An empty tick takes no time and does not advance cameraTick.
    if (tick.empty()) co_return;
    engine::TargetGroup* group = nullptr;
    engine::VirtualCamera* camera = nullptr;
    if (!targetGroups.empty()) {
        // With two groups, ticks 0, 1, 2 use groups 0, 1, 0. The camera shares the group's index,
        // and a group beyond the end of the camera list plays without one.
        const size_t g = static_cast<size_t>(cameraTick) % targetGroups.size();
        group = targetGroups[g].Get();
        camera = g < virtualCameras.size() ? virtualCameras[g].Get() : nullptr;
    }
    if (group) group->Clear();
    // The group belongs to another object, which may go while the reveal waits between members.
    const engine::Ref<engine::TargetGroup> groupRef(group);
    for (auto& unlocker : tick) {
        auto* u = unlocker.Get();
        if (auto* g = groupRef.Get(); u && g) g->AddMember(u->UnlockerTransform(), 1.f, 0.f);
        co_await engine::NextFrame{};
    }
    engine::Ref<engine::VirtualCamera> next(camera);
    // The others go off first, one per frame, and the chosen camera comes on last; with none
    // chosen, all end up off.
    for (auto& other : virtualCameras) {
        auto* c = other.Get();
        if (!c || c == camera) continue;
        c->Owner().SetActive(false);
        co_await engine::NextFrame{};
    }
    if (auto* c = next.Get()) c->Owner().SetActive(true);
    co_await engine::Seconds{timeBeforeAnimation};
    for (auto& unlocker : tick) {
        // An unlocker destroyed during the pause is skipped but still takes its frame.
        if (auto* u = unlocker.Get()) {
            u->AnimationUnlock();
            SpawmParticle(u->UnlockerTransform().Position());
        }
        co_await engine::NextFrame{};
    }
    co_await engine::Seconds{timeAfterAnimation};
    ++cameraTick;
}

void GridLevelAnimation::Describe(engine::Schema<GridLevelAnimation>& s) {
    s.Field("xpUpgrade", &GridLevelAnimation::xpUpgrade)
        .Field("virtualCameras", &GridLevelAnimation::virtualCameras)
        .Field("targetGroups", &GridLevelAnimation::targetGroups)
        .Field("animationLogic", &GridLevelAnimation::animationLogic)
        .Field("delayToStart", &GridLevelAnimation::delayToStart)
        .Field("timeBeforeAnimation", &GridLevelAnimation::timeBeforeAnimation)
        .Field("timeAfterAnimation", &GridLevelAnimation::timeAfterAnimation)
        .Field("gridBehaviour", &GridLevelAnimation::gridBehaviour);
}

}  // namespace Quenlo::Grid

ENGINE_REGISTER_TYPE(Quenlo::Grid::GridLevelAnimation, "Quenlo.Grid.GridLevelAnimation", engine::Behaviour)
