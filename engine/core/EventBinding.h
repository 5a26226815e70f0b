// Adds or removes one member handler by a flag, so a component that subscribes and unsubscribes the same
// list of handlers writes that list once.
#pragma once

#include "engine/core/Event.h"

namespace engine {

template <class E, class C, class... A>
void Bind(bool add, E& event, C* self, void (C::*handler)(A...)) {
    if (add)
        event.Add(self, handler);
    else
        event.Remove(self, handler);
}

}  // namespace engine
