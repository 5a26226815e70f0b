// A trigger volume that completes its tutorial step when a collider of an allowed layer walks into it
// while the step runs.
#pragma once

#include <cstdint>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Tutorials/Step.h"

namespace engine {
class Collider;
}

namespace Quenlo::Tillbrook::Tutorial {

class TriggerTutorialNextStep : public engine::Behaviour {
public:
    uint32_t triggerVsLayers = 0;
    engine::Ref<Quenlo::Tutorials::Step> triggerDuringTutorialStep;
    engine::AuthoredEvent<> onTriggered;

    engine::Event<> OnTriggeredNextStep;

    bool HasTriggered() const { return hasTriggered; }

    static void Describe(engine::Schema<TriggerTutorialNextStep>& s);

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool hasTriggered = false;
};

}  // namespace Quenlo::Tillbrook::Tutorial
