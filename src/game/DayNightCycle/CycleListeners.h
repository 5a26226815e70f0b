// The plain listeners of the cycle: an object shown at night and hidden by day, and four authored event
// lists for whatever else designers hook to the cycle.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace Quenlo::Tillbrook::DayNightCycle {

// Shown at night, hidden by day (despite the name); listens while hidden too.
class ActiveOnDay : public engine::Behaviour {
public:
    static void Describe(engine::Schema<ActiveOnDay>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Day();
    void Night();
};

class DayNightCycleObject : public engine::Behaviour {
public:
    engine::AuthoredEvent<> OnDay;
    engine::AuthoredEvent<> OnNight;
    engine::AuthoredEvent<> OnStartDay;
    engine::AuthoredEvent<> OnStartNight;

    static void Describe(engine::Schema<DayNightCycleObject>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Day() { OnDay.Invoke(); }
    void Night() { OnNight.Invoke(); }
    void StartDay(float) { OnStartDay.Invoke(); }
    void StartNight(float) { OnStartNight.Invoke(); }
};

}  // namespace Quenlo::Tillbrook::DayNightCycle
