// Turns one event channel into an editor-wired event list while the component is enabled.
#pragma once

#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Utils/GameEvent.h"

namespace Quenlo::Utils {

class GameEventListener : public engine::Behaviour {
public:
    engine::Ref<GameEvent> channel;
    engine::AuthoredEvent<> OnEventRaise;

    virtual void Activate();
    virtual void Deactivate();
    virtual void OnRaised();

    static void Describe(engine::Schema<GameEventListener>& s);

protected:
    void OnEnable() override { Activate(); }
    void OnDisable() override { Deactivate(); }
};

// The same for several channels: any of them triggers the one list.
class MultiGameEventsListener : public engine::Behaviour {
public:
    std::vector<engine::Ref<GameEvent>> gameEvents;
    engine::AuthoredEvent<> onEventRaise;

    virtual void Activate();
    virtual void Deactivate();
    virtual void OnRaised();

    static void Describe(engine::Schema<MultiGameEventsListener>& s);

protected:
    void OnEnable() override { Activate(); }
    void OnDisable() override { Deactivate(); }
};

}  // namespace Quenlo::Utils
