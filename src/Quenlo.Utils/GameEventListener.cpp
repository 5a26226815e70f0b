/*
 * Passes event channels on to editor-wired event lists. Enabling a component subscribes its
 * OnRaised to the channel's plain event, which each form of Raise invokes, so the wired list runs
 * whether or not a sender or value was given, and receives neither.
 */
#include "src/Quenlo.Utils/GameEventListener.h"
#include "engine/core/Types.h"

namespace Quenlo::Utils {

void GameEventListener::Activate() {
    if (GameEvent* c = channel.Get()) c->OnRaised.Add(this, &GameEventListener::OnRaised);
}

// Unsubscribes from whatever channel refers to now, so the reference must not be replaced between
// Activate and Deactivate.
void GameEventListener::Deactivate() {
    if (GameEvent* c = channel.Get()) c->OnRaised.Remove(this, &GameEventListener::OnRaised);
}

void GameEventListener::OnRaised() { OnEventRaise.Invoke(); }

void GameEventListener::Describe(engine::Schema<GameEventListener>& s) {
    s.Field("channel", &GameEventListener::channel).Field("OnEventRaise", &GameEventListener::OnEventRaise);
}

// Empty entries are passed over. Deactivate walks the list again, so its entries must stay the
// same while subscribed.
void MultiGameEventsListener::Activate() {
    for (auto& e : gameEvents)
        if (GameEvent* c = e.Get()) c->OnRaised.Add(this, &MultiGameEventsListener::OnRaised);
}

void MultiGameEventsListener::Deactivate() {
    for (auto& e : gameEvents)
        if (GameEvent* c = e.Get()) c->OnRaised.Remove(this, &MultiGameEventsListener::OnRaised);
}

void MultiGameEventsListener::OnRaised() { onEventRaise.Invoke(); }

void MultiGameEventsListener::Describe(engine::Schema<MultiGameEventsListener>& s) {
    s.Field("gameEvents", &MultiGameEventsListener::gameEvents)
        .Field("onEventRaise", &MultiGameEventsListener::onEventRaise);
}

}  // namespace Quenlo::Utils

ENGINE_REGISTER_TYPE(Quenlo::Utils::GameEventListener, "Quenlo.Utils.GameEventListener", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Utils::MultiGameEventsListener, "Quenlo.Utils.MultiGameEventsListener", engine::Behaviour)
