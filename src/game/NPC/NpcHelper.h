// A hired helper who works one sector: late in each frame, when idle, it mops the sector's puddles,
// restocks its shelves when they run low, or walks its trash route, as its hire level allows; each job
// walks waypoints, counts arrivals, gives up a leg after a time-out, and ends with the walk back.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/game/NPC/NpcAspect.h"

namespace Quenlo::Tillbrook {
class ColliderHelper;
}
namespace Quenlo::Tillbrook::Interactables {
class DirtClumpBehavior;
}
namespace Quenlo::Tillbrook::Shelves {
class Shelf;
}

namespace Quenlo::Tillbrook::NPC {

class NpcNavMeshMovement;

class NpcHelper : public NpcAspect {
public:
    // First stop of a restocking job; Awake refuses to let the helper work without it.
    engine::Ref<engine::SceneObject> stockWaypoint;
    // Walked in list order after the stock. The list must have at least one entry and none may be
    // null.
    std::vector<engine::Ref<engine::SceneObject>> sectorWaypoints;
    // Its contacts tell which shelves are in reach. It is enabled only while a restocking job
    // walks the sector.
    engine::Ref<ColliderHelper> shelfDetector;
    bool fillingExotics = false;
    engine::Ref<engine::Collider> trashCollectTrigger;
    // May be empty, in which case CheckForJobs does not start the trash job.
    std::vector<engine::Ref<engine::SceneObject>> trashCollectWaypoints;
    // Defines the sector: shelves are matched by their product and puddles by their sector against
    // this one resource.
    engine::Ref<Quenlo::Bank::Resource> resource;

    // Raised for each kind of job, alongside the events of the particular job below.
    engine::Event<> OnAnyJobStarted;
    engine::Event<> OnAnyJobFinished;
    engine::Event<> OnStartFillSectorJob;
    engine::Event<> OnReachedStock;
    engine::Event<> OnBackToSector;
    engine::Event<> OnFilledSectorShelves;
    engine::Event<> OnStartCleanJob;
    engine::Event<> OnReachedPuddle;
    engine::Event<> OnCleanedPuddle;
    engine::Event<> OnFinishedCleanJob;

    bool CanDoCleaningJob() const;
    bool CanDoFillJob() const;
    bool CanDoTrashCollectJob() const;
    bool IsBusyWithJob() const { return isBusyWithJob; }
    // Can already be false while IsBusyWithJob is still true, because the walk back releases the
    // handle just before the job is marked finished.
    bool HasJobRoutine() const { return static_cast<bool>(sectorJobRoutine); }
    int32_t RoutingStage() const { return routingStage; }
    bool IsRoutingPaused() const { return isRoutingPaused; }
    Quenlo::Bank::Resource* Sector() const { return resource.Get(); }
    NpcNavMeshMovement* NpcMovement();
    float SectorShelvesNormalizedFill() const;
    const std::vector<engine::Ref<Interactables::DirtClumpBehavior>>& ClumpsToClean() const { return clumpsToClean; }

    void CheckForJobs();
    void StartCleaningJob();
    void StartSectorFillJob();
    void StartTrashCollectJob();
    // Sets only a flag that the routines read; the movement part listens to the same pause events
    // and halts the agent itself.
    void PauseRouting() { isRoutingPaused = true; }
    void UnpauseRouting() { isRoutingPaused = false; }
    void AdvanceRoutingStage() { ++routingStage; }
    void AdvanceTrashJobRouting();
    void ShelfDetection(engine::Collider* collider);
    void LeftShelf(engine::Collider* collider);
    void CheckAddClumpToList(Interactables::DirtClumpBehavior* clump);
    void CheckRemoveClumpFromList(Interactables::DirtClumpBehavior* clump);

    static void Describe(engine::Schema<NpcHelper>& s);

protected:
    void Awake() override;
    void Start() override;
    // Polling each frame means that new dirt, emptier shelves or a level-up need no signal of
    // their own to start a job.
    void LateUpdate() override { CheckForJobs(); }
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool JobAttribute(const char* name) const;
    void StartedAnyJob();
    void FinishedAnyJob();
    void Walk(const engine::Ref<engine::SceneObject>& waypoint);
    void ListenForArrivals(bool listen);
    void ListenToShelves(bool listen);
    bool LegTimedOut();
    void GiveBackShelves();
    engine::Routine StartUp();
    engine::Routine SectorFillJob();
    engine::Routine CleaningJob();
    engine::Routine TrashCollectJob();
    // Awaited by the jobs as their last leg; it expects routingStage to hold the count reached so
    // far.
    engine::Routine GoBackToSpawn();

    float timeLastTrashJobFinished = 0.f;
    // Kept in order of appearance, and the cleaning job takes the front entry first.
    std::vector<engine::Ref<Interactables::DirtClumpBehavior>> clumpsToClean;
    // -1 when idle, 0 at the start of a job, then one more for each counted arrival; the cleaning
    // job sets it back to 0 for every puddle.
    int32_t routingStage = -1;
    bool isRoutingPaused = false;
    bool isBusyWithJob = false;
    // Set once by Awake when the movement part and the needed waypoints are present.
    bool canFunction = false;
    // Seconds spent on the current leg, shared by the legs that use LegTimedOut.
    float timeoutCounter = 0.f;
    engine::RoutineHandle sectorJobRoutine;
    // Temporary listeners a job holds; dropped when the job ends or the helper is switched off.
    bool listeningForArrivals = false;
    bool listeningForTrash = false;
    bool listeningToShelves = false;
    // Shelves marked as being filled by this helper, kept so that the marks can be cleared if it
    // is switched off in mid-job.
    std::vector<engine::Ref<Shelves::Shelf>> shelvesFilledByMe;
};

}  // namespace Quenlo::Tillbrook::NPC
