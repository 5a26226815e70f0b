// Event channels: data assets that stand for one signal, so raisers and listeners reference the channel
// and never each other. Subscribers run plain first, then with the sender, then with sender and value.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Quenlo::Utils {

// The sender is any engine object (component or asset) and may be empty.
using EventWithSender = engine::Event<engine::Object*>;

class GameEvent : public engine::DataAsset {
public:
    engine::Event<> OnRaised;
    EventWithSender OnRaisedWithSender;

    // Plain subscribers only.
    void Raise() { OnRaised.Invoke(); }
    // Plain subscribers, then sender subscribers (also when the sender is empty).
    void Raise(engine::Object* sender) {
        OnRaised.Invoke();
        OnRaisedWithSender.Invoke(sender);
    }
};

// How a channel value reaches its handlers: small values by value, the rest by const reference.
template <class T>
using ChannelArg = std::conditional_t<std::is_class_v<T>, const T&, T>;

template <class T>
using TypeRaisedEventSender = engine::Event<engine::Object*, ChannelArg<T>>;

template <class T>
class TypedGameEvent : public GameEvent {
public:
    using ValueType = T;

    TypeRaisedEventSender<T> OnRaisedWithArgsSender;

    using GameEvent::Raise;
    // Plain, then sender, then sender-and-value subscribers.
    void Raise(engine::Object* sender, ChannelArg<T> value) {
        GameEvent::Raise(sender);
        OnRaisedWithArgsSender.Invoke(sender, value);
    }
};

class IntGameEvent : public TypedGameEvent<int32_t> {};
class FloatGameEvent : public TypedGameEvent<float> {};
class StringGameEvent : public TypedGameEvent<std::string> {};
class SceneObjectGameEvent : public TypedGameEvent<engine::SceneObject*> {};
class TransformGameEvent : public TypedGameEvent<engine::Transform*> {};
class SOGameEvent : public TypedGameEvent<engine::DataAsset*> {};

}  // namespace Quenlo::Utils
