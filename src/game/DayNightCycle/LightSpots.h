// Lamp spots: each spot registers with the spot groups shortly after it is enabled; a group turns its spots
// off and then lights them one at a time in random order at nightfall, and the reverse at daybreak.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/game/AnimatorVisualBase.h"

namespace Quenlo::Tillbrook::Visual {

class SingleLightSpot : public AnimatorVisualBase {
public:
    static inline engine::Event<SingleLightSpot*> OnSpotEnabled;
    static inline engine::Event<SingleLightSpot*> OnSpotDisabled;

    // The controller's bool "On".
    void TurnOnLight();
    void TurnOffLight();
    bool IsOn();

    static void Describe(engine::Schema<SingleLightSpot>& s);

protected:
    void Activate() override;
    void OnDisable() override;

private:
    engine::Routine RegisterSoon();
};

}  // namespace Quenlo::Tillbrook::Visual

namespace Quenlo::Tillbrook::DayNightCycle {

class RandomEnableSpotLights : public engine::Behaviour {
public:
    // May hold the same spot twice.
    std::vector<engine::Ref<Visual::SingleLightSpot>> spots;
    float minDelay = 0.5f;
    float maxDelay = 1.f;

    bool AreLightsOn() const { return areLightsOn; }
    const std::vector<engine::Ref<Visual::SingleLightSpot>>& Spots() const { return spots; }

    void AddLightSpot(Visual::SingleLightSpot* spot);
    void RemoveLightSpot(Visual::SingleLightSpot* spot);
    void EnableSpots();
    void DisableSpots();
    void StartNight(float delay);
    void StartDay(float delay);

    static void Describe(engine::Schema<RandomEnableSpotLights>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Restart(bool turnOn);
    engine::Routine Switch(bool turnOn);

    bool areLightsOn = false;
    engine::RoutineHandle switching;
};

}  // namespace Quenlo::Tillbrook::DayNightCycle
