/*
 * Passes the cycle manager's static events on to single scene objects: one listener switches its
 * own object on or off, the other fires its authored event lists. Both subscribe in Awake and
 * unsubscribe in OnDestroy, because the static events are not tied to the life of a listener.
 */
#include "src/game/DayNightCycle/CycleListeners.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/game/DayNightCycle/CycleManager.h"

namespace Quenlo::Tillbrook::DayNightCycle {

void ActiveOnDay::Awake() {
    CycleManager::OnDay.Add(this, &ActiveOnDay::Day);
    CycleManager::OnNight.Add(this, &ActiveOnDay::Night);
}

// Unsubscribing waits for destruction rather than for disabling: Night must still reach the object
// after Day has deactivated it.
void ActiveOnDay::OnDestroy() {
    CycleManager::OnDay.Remove(this, &ActiveOnDay::Day);
    CycleManager::OnNight.Remove(this, &ActiveOnDay::Night);
}

// Bound to the event that ends a transition, so the object stays shown while the change to day is
// still running.
void ActiveOnDay::Day() { Owner().SetActive(false); }
void ActiveOnDay::Night() { Owner().SetActive(true); }

void ActiveOnDay::Describe(engine::Schema<ActiveOnDay>&) {}

void DayNightCycleObject::Awake() {
    CycleManager::OnDay.Add(this, &DayNightCycleObject::Day);
    CycleManager::OnNight.Add(this, &DayNightCycleObject::Night);
    // The start events carry the transition's length; the handlers drop it, as the authored lists
    // take no argument.
    CycleManager::OnStartDay.Add(this, &DayNightCycleObject::StartDay);
    CycleManager::OnStartNight.Add(this, &DayNightCycleObject::StartNight);
}

void DayNightCycleObject::OnDestroy() {
    CycleManager::OnDay.Remove(this, &DayNightCycleObject::Day);
    CycleManager::OnNight.Remove(this, &DayNightCycleObject::Night);
    CycleManager::OnStartDay.Remove(this, &DayNightCycleObject::StartDay);
    CycleManager::OnStartNight.Remove(this, &DayNightCycleObject::StartNight);
}

void DayNightCycleObject::Describe(engine::Schema<DayNightCycleObject>& s) {
    s.Field("OnDay", &DayNightCycleObject::OnDay)
        .Field("OnNight", &DayNightCycleObject::OnNight)
        .Field("OnStartDay", &DayNightCycleObject::OnStartDay)
        .Field("OnStartNight", &DayNightCycleObject::OnStartNight);
}

}  // namespace Quenlo::Tillbrook::DayNightCycle

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::DayNightCycle::ActiveOnDay, "Quenlo.Tillbrook.DayNightCycle.ActiveOnDay",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::DayNightCycle::DayNightCycleObject,
                     "Quenlo.Tillbrook.DayNightCycle.DayNightCycleObject", engine::Behaviour)
