// Raise helpers that tolerate an empty or destroyed channel reference.
#pragma once

#include "engine/core/Ref.h"
#include "src/Quenlo.Utils/GameEvent.h"

namespace Quenlo::Utils::GameEventExtensionMethods {

// Plain subscribers only.
template <class C>
void SafeRaise(const engine::Ref<C>& channel) {
    if (C* c = channel.Get()) c->Raise();
}
// A raw pointer cannot tell that its object was destroyed, so IsValid does the check that Get does
// for a reference.
inline void SafeRaise(GameEvent* channel) {
    if (engine::IsValid(channel)) channel->Raise();
}

template <class C>
void SafeRaise(const engine::Ref<C>& channel, engine::Object* sender) {
    if (C* c = channel.Get()) c->Raise(sender);
}
inline void SafeRaise(GameEvent* channel, engine::Object* sender) {
    if (engine::IsValid(channel)) channel->Raise(sender);
}

// Needs C::ValueType, so a reference to a plain GameEvent does not match this overload.
template <class C>
void SafeRaise(const engine::Ref<C>& channel, engine::Object* sender, ChannelArg<typename C::ValueType> value) {
    if (C* c = channel.Get()) c->Raise(sender, value);
}
// T is deduced from the channel alone, so an IntGameEvent* gives int32_t and the value converts to
// it.
template <class T>
void SafeRaise(TypedGameEvent<T>* channel, engine::Object* sender, ChannelArg<T> value) {
    if (engine::IsValid(channel)) channel->Raise(sender, value);
}

}  // namespace Quenlo::Utils::GameEventExtensionMethods
