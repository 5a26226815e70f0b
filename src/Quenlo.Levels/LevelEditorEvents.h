// Relays the level states' class-wide events to editor-wired lists, for screens authored in content.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Schema.h"

namespace Quenlo::Levels::Utils {

class LevelEditorEvents : public engine::Behaviour {
public:
    engine::AuthoredEvent<> OnStartLevel;
    engine::AuthoredEvent<> OnWinLevel;
    engine::AuthoredEvent<> OnLoseLevel;
    engine::AuthoredEvent<> OnPaused;
    engine::AuthoredEvent<> OnResumed;

    static void Describe(engine::Schema<LevelEditorEvents>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken start, win, lose, paused, resumed;
};

}  // namespace Quenlo::Levels::Utils
