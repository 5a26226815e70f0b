/*
 * Runs a helper's jobs as routines, one at a time. CheckForJobs picks a job in a fixed order,
 * cleaning, then restocking, then trash, and the job's routine sends the movement part from point
 * to point. Arrivals raise routingStage, which the routines poll to learn that a leg is over. Each
 * job ends through GoBackToSpawn, which releases the routine handle, and FinishedAnyJob, which
 * makes the helper idle again. OnDisable does the same clearing for a job that is cut short.
 */
#include "src/game/NPC/NpcHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/ColliderHelper.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/NPC/NpcBehavior.h"
#include "src/game/NPC/NpcNavMeshMovement.h"
#include "src/game/Shelves/Shelf.h"
#include "src/game/Shelves/ShelfInteractionArea.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/GlobalParameters.h"
#include "src/game/Singletons/NpcManager.h"

namespace Quenlo::Tillbrook::NPC {

using Interactables::DirtClumpBehavior;
using Levels::PauseState;
using Levels::ResumeState;

NpcNavMeshMovement* NpcHelper::NpcMovement() {
    auto* root = NpcBehavior();
    return root ? root->NavMeshMovement() : nullptr;
}

// A missing root, upgrade or attribute means the job is not allowed. The value is read at the
// current level on each call, so a level-up can grant a job without further notice.
bool NpcHelper::JobAttribute(const char* name) const {
    auto* root = const_cast<NpcHelper*>(this)->NpcBehavior();
    auto* hire = root ? root->Upgrade() : nullptr;
    auto* attribute = hire ? hire->GetAttribute<Quenlo::Upgrades::BoolAttribute>(name) : nullptr;
    return attribute && attribute->GetValue(hire->Level());
}

bool NpcHelper::CanDoCleaningJob() const { return JobAttribute("IsMopping"); }
bool NpcHelper::CanDoFillJob() const { return JobAttribute("IsStocker"); }
bool NpcHelper::CanDoTrashCollectJob() const {
    // The cooldown counts from the end of the last trash job: finished at 100 with a cooldown of
    // 60, the next may start once the time is above 160. The stored time begins at 0, so the first
    // job waits as well.
    return JobAttribute("IsTrashCollector") &&
           engine::Time::TimeSinceStart() > timeLastTrashJobFinished + NpcParams().trashJobCooldown;
}

// Averages the fill of the active shelves that carry this helper's product. A shelf without an
// inventory counts as empty: 0.5, 1 and one such shelf give 1.5 / 3 = 0.5. With no manager or no
// matching shelf the result is 1, which reads as full and so avoids a pointless trip and a
// division by zero.
float NpcHelper::SectorShelvesNormalizedFill() const {
    auto* shelves = Shelves::ShelvesManager::Instance();
    if (!shelves) return 1.f;
    float sum = 0.f;
    int count = 0;
    for (auto& ref : shelves->ActiveShelves()) {
        auto* shelf = ref.Get();
        if (!shelf || shelf->Product() != resource.Get()) continue;
        auto* stock = shelf->Inventory();
        sum += stock ? stock->Percent() : 0.f;
        ++count;
    }
    return count == 0 ? 1.f : sum / static_cast<float>(count);
}

void NpcHelper::Awake() {
    NpcAspect::Awake();
    // Both early returns leave canFunction false, so CheckForJobs does nothing and none of the
    // listeners below is added.
    if (!NpcMovement()) {
        engine::Log::Error(Owner().Name() + " has a null 'NpcNavMeshMovement', and cannot function.");
        return;
    }
    // An empty sector list fails as surely as a null entry. The trash route is not part of this
    // test; CheckForJobs checks that it has points before starting that job.
    bool waypointsSet = stockWaypoint && !sectorWaypoints.empty() && shelfDetector;
    for (auto& waypoint : sectorWaypoints) waypointsSet = waypointsSet && waypoint;
    if (!waypointsSet) {
        engine::Log::Error(Owner().Name() + " has one of its waypoints as null, and cannot function.");
        return;
    }
    canFunction = true;
    DirtClumpBehavior::OnAnyDirtSpawned.Add(this, &NpcHelper::CheckAddClumpToList);
    DirtClumpBehavior::OnAnyDirtCleaned.Add(this, &NpcHelper::CheckRemoveClumpFromList);
    PauseState::OnPause.Add(this, &NpcHelper::PauseRouting);
    ResumeState::OnResume.Add(this, &NpcHelper::UnpauseRouting);
}

void NpcHelper::OnDestroy() {
    DirtClumpBehavior::OnAnyDirtSpawned.Remove(this, &NpcHelper::CheckAddClumpToList);
    DirtClumpBehavior::OnAnyDirtCleaned.Remove(this, &NpcHelper::CheckRemoveClumpFromList);
    PauseState::OnPause.Remove(this, &NpcHelper::PauseRouting);
    ResumeState::OnResume.Remove(this, &NpcHelper::UnpauseRouting);
}

void NpcHelper::Start() { StartRoutine(StartUp()); }

engine::Routine NpcHelper::StartUp() {
    // The flag is set one frame after Start; while it is set, NpcBehavior::OnLevelUpdated leaves
    // the camera alone on a first hire.
    co_await engine::NextFrame{};
    if (auto* manager = Singletons::NpcManager::Instance()) manager->UnlockHelperOnScene = true;
    CheckForJobs();
}

// Switched off mid-job (the hire reset), the job's routines end with the object: whatever the job held is
// let go, so a re-hired helper starts idle instead of busy for ever.
void NpcHelper::OnDisable() {
    // The puddle list and the dirt and pause listeners are kept: they last until OnDestroy, so
    // puddles that appear while the helper is switched off are still noted.
    ListenForArrivals(false);
    ListenToShelves(false);
    if (listeningForTrash) {
        listeningForTrash = false;
        if (auto* movement = NpcMovement())
            movement->OnReachedDestination.Remove(this, &NpcHelper::AdvanceTrashJobRouting);
    }
    if (auto* detector = shelfDetector.Get()) detector->SetColliderEnabled(false);
    if (auto* trigger = trashCollectTrigger.Get()) trigger->SetEnabled(false);
    GiveBackShelves();
    isBusyWithJob = false;
    routingStage = -1;
    // The Start methods refuse to run while this handle is set, so leaving it would block every
    // later job.
    sectorJobRoutine = {};
    timeoutCounter = 0.f;
}

void NpcHelper::CheckForJobs() {
    if (!canFunction) return;
    // The order of these tests is the priority of the jobs. Each one checks isBusyWithJob again,
    // because the job before it may just have started.
    if (!isBusyWithJob && CanDoCleaningJob() && !clumpsToClean.empty()) StartCleaningJob();
    if (!isBusyWithJob && CanDoFillJob()) {
        // The fill is rounded to a whole percent before the comparison: with a trigger of 30, a
        // fill of 0.304 becomes 30 and starts the job, while 0.306 becomes 31 and does not.
        const float percent = std::nearbyint(SectorShelvesNormalizedFill() * 100.f);
        if (percent <= static_cast<float>(NpcParams().shelvesPercentageTriggerFillJob)) StartSectorFillJob();
    }
    if (!isBusyWithJob && CanDoTrashCollectJob() && !trashCollectWaypoints.empty()) StartTrashCollectJob();
}

void NpcHelper::StartCleaningJob() {
    // The handle guards against a second routine even where the job has not yet set isBusyWithJob.
    if (!sectorJobRoutine) sectorJobRoutine = StartRoutine(CleaningJob());
}

void NpcHelper::StartSectorFillJob() {
    if (!sectorJobRoutine) sectorJobRoutine = StartRoutine(SectorFillJob());
}

void NpcHelper::StartTrashCollectJob() {
    if (!sectorJobRoutine) sectorJobRoutine = StartRoutine(TrashCollectJob());
}

void NpcHelper::StartedAnyJob() {
    isBusyWithJob = true;
    // Stage 0 means under way with no arrival counted; -1, set when the job finishes, means idle.
    routingStage = 0;
    OnAnyJobStarted.Invoke();
}

void NpcHelper::FinishedAnyJob() {
    isBusyWithJob = false;
    routingStage = -1;
    OnAnyJobFinished.Invoke();
}

// With no movement part or a null waypoint nothing is sent, so no arrival will come from this
// call.
void NpcHelper::Walk(const engine::Ref<engine::SceneObject>& waypoint) {
    auto* movement = NpcMovement();
    if (movement && waypoint) movement->GoToDestination(waypoint->GetTransform().Position());
}

void NpcHelper::ListenForArrivals(bool listen) {
    // The flag keeps the listener from being added twice, which would count one arrival as two. It
    // changes only once the movement part is found, so it matches what was really subscribed.
    if (listen == listeningForArrivals) return;
    auto* movement = NpcMovement();
    if (!movement) return;
    listeningForArrivals = listen;
    if (listen)
        movement->OnReachedDestination.Add(this, &NpcHelper::AdvanceRoutingStage);
    else
        movement->OnReachedDestination.Remove(this, &NpcHelper::AdvanceRoutingStage);
}

void NpcHelper::ListenToShelves(bool listen) {
    auto* detector = shelfDetector.Get();
    if (!detector || listen == listeningToShelves) return;
    listeningToShelves = listen;
    if (listen) {
        detector->OnContactEntered.Add(this, &NpcHelper::ShelfDetection);
        detector->OnContactExited.Add(this, &NpcHelper::LeftShelf);
    } else {
        detector->OnContactEntered.Remove(this, &NpcHelper::ShelfDetection);
        detector->OnContactExited.Remove(this, &NpcHelper::LeftShelf);
    }
}

// Adds one frame's time to the shared counter, so it must be called once per frame, and the caller
// must set the counter to 0 before a new leg. It answers true only when the total exceeds the
// limit, and it does not reset the counter itself.
bool NpcHelper::LegTimedOut() {
    timeoutCounter += engine::Time::DeltaTime();
    if (timeoutCounter <= NpcParams().secondsTimeoutBeforeNextStepInJob) return false;
    engine::Log::Warning(Owner().Name() +
                         " helper npc has timed out waiting during Fill job! Trying to get them unstuck.");
    return true;
}

engine::Routine NpcHelper::SectorFillJob() {
    StartedAnyJob();
    Walk(stockWaypoint);
    ListenForArrivals(true);
    OnStartFillSectorJob.Invoke();
    timeoutCounter = 0.f;
    while (routingStage <= 0 && !isRoutingPaused) {
        co_await engine::NextFrame{};
        if (LegTimedOut()) break;
    }
    ListenForArrivals(false);
    OnReachedStock.Invoke();
    co_await engine::Seconds{NpcParams().secondsBetweenTasks};

    // The detector is on only for the walk along the sector's waypoints, so shelves passed on the
    // way to the stock are not filled by it.
    if (auto* detector = shelfDetector.Get()) detector->SetColliderEnabled(true);
    ListenToShelves(true);
    timeoutCounter = 0.f;
    ListenForArrivals(true);
    for (size_t i = 0; i < sectorWaypoints.size(); ++i) {
        if (isRoutingPaused) co_await engine::NextFrame{};
        // The target is taken from the present stage, not from the index, so a timed-out leg does
        // not upset the next. After a normal stock arrival the stage is 1 and the first waypoint
        // waits for 2; after a time-out it is still 0 and waits for 1.
        const int32_t arrived = routingStage + 1;
        Walk(sectorWaypoints[i]);
        while (routingStage < arrived) {
            co_await engine::NextFrame{};
            if (LegTimedOut()) break;
        }
        if (i == 0) OnBackToSector.Invoke();
        // Each waypoint gets the full time limit of its own.
        timeoutCounter = 0.f;
    }
    ListenForArrivals(false);
    if (auto* detector = shelfDetector.Get()) detector->SetColliderEnabled(false);
    ListenToShelves(false);
    OnFilledSectorShelves.Invoke();
    co_await engine::Seconds{NpcParams().secondsBetweenTasks};

    co_await GoBackToSpawn();
    FinishedAnyJob();
}

void NpcHelper::ShelfDetection(engine::Collider* collider) {
    auto* area = collider ? collider->Owner().GetComponent<Shelves::ShelfInteractionArea>() : nullptr;
    auto* shelf = area ? area->Shelf() : nullptr;
    // Only shelves with this helper's product are served, and exotic ones only when fillingExotics
    // is set.
    if (!shelf || shelf->Product() != resource.Get() || (shelf->IsExotic() && !fillingExotics)) return;
    shelf->AutoFillShelfWithoutBox();
    // The shelf is filled either way, but the mark of who is filling it goes to the first comer.
    // Only shelves marked here are remembered for release.
    if (!shelf->TransformFillingShelf()) {
        shelf->SetTransformFillingShelf(&Owner());
        shelvesFilledByMe.emplace_back(shelf);
    }
}

void NpcHelper::LeftShelf(engine::Collider* collider) {
    if (!collider) return;
    // The detector meets the shelf's spots, so a spot's shelf counts as well as the shelf's own collider.
    auto* shelf = collider->Owner().GetComponent<Shelves::Shelf>();
    if (!shelf)
        if (auto* area = collider->Owner().GetComponent<Shelves::ShelfInteractionArea>()) shelf = area->Shelf();
    // Another helper's mark must stay, so the shelf is released only if it carries this helper's
    // transform.
    if (!shelf || shelf->Product() != resource.Get() || shelf->TransformFillingShelf() != &Owner().GetTransform())
        return;
    shelf->SetTransformFillingShelf(nullptr);
    // Entries whose shelf no longer exists are dropped in the same pass.
    std::erase_if(shelvesFilledByMe, [shelf](const auto& s) { return !s || s.Get() == shelf; });
}

void NpcHelper::GiveBackShelves() {
    // The mark is checked again before it is cleared, since the shelf may have been released and
    // taken by someone else in the meantime.
    for (auto& ref : shelvesFilledByMe)
        if (auto* shelf = ref.Get(); shelf && shelf->TransformFillingShelf() == &Owner().GetTransform())
            shelf->SetTransformFillingShelf(nullptr);
    shelvesFilledByMe.clear();
}

engine::Routine NpcHelper::CleaningJob() {
    StartedAnyJob();
    ListenForArrivals(true);
    OnStartCleanJob.Invoke();
    while (true) {
        // Puddles that have vanished or been cleaned by others are dropped first, so the helper
        // does not walk to them. The list is read anew each round, so a puddle that appears during
        // the job is handled in the same job.
        while (!clumpsToClean.empty() && (!clumpsToClean.front() || clumpsToClean.front()->DirtAlreadyCleaned()))
            clumpsToClean.erase(clumpsToClean.begin());
        if (clumpsToClean.empty()) break;
        // A copy of the reference is held because the dirt events can change the list, and with it
        // the front entry, while the routine waits.
        engine::Ref<DirtClumpBehavior> puddle = clumpsToClean.front();
        // The stage starts at 0 for each puddle, so a single arrival, raising it to 1, ends the
        // wait below.
        routingStage = 0;
        if (auto* movement = NpcMovement()) movement->GoToDestination(puddle->Owner().GetTransform().Position());
        while (routingStage == 0) co_await engine::NextFrame{};
        OnReachedPuddle.Invoke();
        co_await engine::Seconds{NpcParams().timeToCleanPuddle};
        if (auto* p = puddle.Get()) {
            if (!p->DirtAlreadyCleaned()) p->CleanInstantly();
            // The entry is looked up again because CheckRemoveClumpFromList may already have
            // removed it when the cleaning was announced.
            auto it = std::find(clumpsToClean.begin(), clumpsToClean.end(), puddle);
            if (it != clumpsToClean.end()) clumpsToClean.erase(it);
            OnCleanedPuddle.Invoke();
        } else if (!clumpsToClean.empty()) {
            clumpsToClean.erase(clumpsToClean.begin());
        }
    }
    ListenForArrivals(false);
    co_await GoBackToSpawn();
    FinishedAnyJob();
    OnFinishedCleanJob.Invoke();
}

void NpcHelper::CheckAddClumpToList(DirtClumpBehavior* clump) {
    // Only dirt of this helper's own sector is listed; other sectors' puddles are ignored here.
    if (clump && clump->Sector() == resource.Get()) clumpsToClean.emplace_back(clump);
}

void NpcHelper::CheckRemoveClumpFromList(DirtClumpBehavior* clump) {
    if (!clump || clumpsToClean.empty()) return;
    auto it =
        std::find_if(clumpsToClean.begin(), clumpsToClean.end(), [clump](const auto& c) { return c.Get() == clump; });
    if (it != clumpsToClean.end()) clumpsToClean.erase(it);
}

engine::Routine NpcHelper::TrashCollectJob() {
    StartedAnyJob();
    if (auto* trigger = trashCollectTrigger.Get()) trigger->SetEnabled(true);
    // Needs at least one waypoint; CheckForJobs tests for that, and a direct caller of
    // StartTrashCollectJob must do so too.
    Walk(trashCollectWaypoints[0]);
    if (auto* movement = NpcMovement()) {
        movement->OnReachedDestination.Add(this, &NpcHelper::AdvanceTrashJobRouting);
        listeningForTrash = true;
    }
    // The stage doubles as the index of the waypoint being walked to. With 3 waypoints the
    // arrivals raise it from 0 to 1, 2 and 3; the first two start the next walk, and 3 ends the
    // loop.
    const auto count = static_cast<int32_t>(trashCollectWaypoints.size());
    while (routingStage < count) co_await engine::NextFrame{};
    // This listener is removed before the walk home, where ListenForArrivals adds its own, so that
    // arrival is counted once.
    if (listeningForTrash) {
        listeningForTrash = false;
        if (auto* movement = NpcMovement())
            movement->OnReachedDestination.Remove(this, &NpcHelper::AdvanceTrashJobRouting);
    }
    if (auto* trigger = trashCollectTrigger.Get()) trigger->SetEnabled(false);
    co_await GoBackToSpawn();
    // Taken after the walk back, so the cooldown does not include the way home.
    timeLastTrashJobFinished = engine::Time::TimeSinceStart();
    FinishedAnyJob();
}

void NpcHelper::AdvanceTrashJobRouting() {
    ++routingStage;
    if (routingStage < static_cast<int32_t>(trashCollectWaypoints.size()))
        Walk(trashCollectWaypoints[static_cast<size_t>(routingStage)]);
}

engine::Routine NpcHelper::GoBackToSpawn() {
    // One more arrival than so far ends the walk home: a restocking job with 4 sector waypoints
    // and no time-out gets here at stage 5 and waits for 6.
    const int32_t endStage = routingStage + 1;
    if (auto* movement = NpcMovement()) movement->ReturnToSpawnPoint();
    ListenForArrivals(true);
    timeoutCounter = 0.f;
    while (routingStage < endStage && !isRoutingPaused) {
        co_await engine::NextFrame{};
        if (LegTimedOut()) break;
    }
    ListenForArrivals(false);
    // The handle is released here, but isBusyWithJob stays set until the calling job runs
    // FinishedAnyJob, so CheckForJobs cannot slip a new job in between.
    sectorJobRoutine = {};
}

void NpcHelper::Describe(engine::Schema<NpcHelper>& s) {
    s.Field("stockWaypoint", &NpcHelper::stockWaypoint)
        .Field("sectorWaypoints", &NpcHelper::sectorWaypoints)
        .Field("shelfDetector", &NpcHelper::shelfDetector)
        .Field("fillingExotics", &NpcHelper::fillingExotics)
        .Field("trashCollectTrigger", &NpcHelper::trashCollectTrigger)
        .Field("trashCollectWaypoints", &NpcHelper::trashCollectWaypoints)
        .Field("resource", &NpcHelper::resource);
}

}  // namespace Quenlo::Tillbrook::NPC

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NPC::NpcHelper, "Quenlo.Tillbrook.NPC.NpcHelper",
                     Quenlo::Tillbrook::NPC::NpcAspect)
