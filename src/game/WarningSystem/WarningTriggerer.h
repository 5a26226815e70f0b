// Puts a copy of its warning into a queue when one of its "add" channels is raised by the right sender,
// and takes it out again when a "remove" channel is raised by that same sender.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/game/WarningSystem/Warning.h"

namespace Quenlo::Tillbrook::WarningSystem {

class WarningTriggerer : public engine::Behaviour {
public:
    bool avoidDuringTutorial = true;
    engine::Ref<Warning> warningToTrigger;
    engine::Ref<WarningQueue> addToQueue;
    engine::Ref<engine::SceneObject> pointToTransform;  // none: this trigger's own object
    engine::Ref<engine::Object> onlyFromThisObject;
    std::vector<engine::Ref<Quenlo::Utils::GameEvent>> addToQueueEvents;
    std::vector<engine::Ref<Quenlo::Utils::GameEvent>> removeFromQueueEvents;
    engine::AuthoredEvent<> afterWarningAdded;
    engine::AuthoredEvent<> afterWarningRemoved;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;

    void SpawnWarning(engine::Object* objectThatRaised);
    void DespawnWarning(engine::Object* objectThatRaised);
    // The copy this trigger has queued, or none.
    Warning* WarningSpawned() const { return warningSpawned.Get(); }

    static void Describe(engine::Schema<WarningTriggerer>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe(bool on);
    void DropCopy();

    engine::Ref<Warning> warningSpawned;
    // By instance id, so a raiser destroyed since never matches another (or a missing) sender.
    int64_t whoRaisedThisWarning = 0;
    bool subscribed_ = false;
};

}  // namespace Quenlo::Tillbrook::WarningSystem
