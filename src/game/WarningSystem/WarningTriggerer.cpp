/*
 * Ties one queued warning to the events that raise and withdraw it. SpawnWarning clones the asset,
 * lowers the clone's priority, queues it and remembers it with its sender's id; DespawnWarning
 * accepts the same sender only, then dequeues and destroys the clone. While warningSpawned is set,
 * further raises are ignored. Enabling and disabling only connect and disconnect the channels.
 */
#include "src/game/WarningSystem/WarningTriggerer.h"

#include "engine/core/EventBinding.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::WarningSystem {

namespace {
// A missing sender maps to 0, so a warning raised without a sender can be withdrawn by an event
// without one.
int64_t IdOf(const engine::Object* o) { return o ? o->InstanceId() : 0; }
}  // namespace

void WarningTriggerer::OnEnable() { Subscribe(true); }
// A copy already queued stays queued while the trigger is disabled; OnDestroy takes it out.
void WarningTriggerer::OnDisable() { Subscribe(false); }

void WarningTriggerer::OnDestroy() {
    Subscribe(false);
    // A queued copy whose trigger is gone could never be removed again.
    if (auto* queue = addToQueue.Get(); queue && warningSpawned) queue->Remove(warningSpawned.Get());
    DropCopy();
}

void WarningTriggerer::Subscribe(bool on) {
    if (on == subscribed_) return;
    subscribed_ = on;
    for (auto& channel : addToQueueEvents)
        if (auto* e = channel.Get()) engine::Bind(on, e->OnRaisedWithSender, this, &WarningTriggerer::SpawnWarning);
    for (auto& channel : removeFromQueueEvents)
        if (auto* e = channel.Get()) engine::Bind(on, e->OnRaisedWithSender, this, &WarningTriggerer::DespawnWarning);
}

void WarningTriggerer::SpawnWarning(engine::Object* objectThatRaised) {
    // A raise during the tutorial is dropped, not kept for later. Without a tutorial reference the
    // check does not apply.
    if (avoidDuringTutorial && tutorial && !tutorial->IsDone()) return;
    if (warningSpawned) return;
    if (onlyFromThisObject && (!objectThatRaised || objectThatRaised != onlyFromThisObject.Get())) return;
    Warning* original = warningToTrigger.Get();
    WarningQueue* queue = addToQueue.Get();
    if (!original || !queue) return;
    Warning* copy = original->CloneWarning(pointToTransform ? pointToTransform.Get() : &Owner());
    if (!copy) return;
    copy->SetName(original->Name() + "_" + Owner().Name());
    // Of the copies made from one asset, the one raised earlier stays on top.
    copy->SetPriority(copy->Priority() - queue->WarningsOnQueue());
    if (!queue->Add(copy)) {
        // Not queued, so not owned: a later raise may try again.
        GetRuntime().Destroy(copy);
        return;
    }
    // Stored only after Add succeeds, so the queue's own listeners run before WarningSpawned
    // returns the copy, while those of afterWarningAdded can read it.
    warningSpawned.Reset(copy);
    whoRaisedThisWarning = IdOf(objectThatRaised);
    afterWarningAdded.Invoke();
}

void WarningTriggerer::DespawnWarning(engine::Object* objectThatRaised) {
    if (!warningSpawned || IdOf(objectThatRaised) != whoRaisedThisWarning) return;
    if (auto* queue = addToQueue.Get()) queue->Remove(warningSpawned.Get());
    // Raised between leaving the queue and destroying the copy, so listeners can still read
    // WarningSpawned.
    afterWarningRemoved.Invoke();
    DropCopy();
}

void WarningTriggerer::DropCopy() {
    if (auto* copy = warningSpawned.Get()) GetRuntime().Destroy(copy);
    warningSpawned.Reset();
    whoRaisedThisWarning = 0;
}

void WarningTriggerer::Describe(engine::Schema<WarningTriggerer>& s) {
    using W = WarningTriggerer;
    s.Field("avoidDuringTutorial", &W::avoidDuringTutorial)
        .Field("warningToTrigger", &W::warningToTrigger)
        .Field("addToQueue", &W::addToQueue)
        .Field("pointToTransform", &W::pointToTransform)
        .Field("onlyFromThisObject", &W::onlyFromThisObject)
        .Field("addToQueueEvents", &W::addToQueueEvents)
        .Field("removeFromQueueEvents", &W::removeFromQueueEvents)
        .Field("afterWarningAdded", &W::afterWarningAdded)
        .Field("afterWarningRemoved", &W::afterWarningRemoved)
        .Field("tutorial", &W::tutorial);
}

}  // namespace Quenlo::Tillbrook::WarningSystem

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::WarningSystem::WarningTriggerer,
                     "Quenlo.Tillbrook.WarningSystem.WarningTriggerer", engine::Behaviour)
