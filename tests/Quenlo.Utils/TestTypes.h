// Small registered types that the tests author and wire: a data-asset singleton family and a counter
// whose method authored event lists can call.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/SingletonSO.h"

namespace Tests {

class Service : public Quenlo::Utils::SingletonSO<Service> {
public:
    int value = 1;
    int created = 0, ticks = 0, destroyed = 0;

    void SceneCreated() override { ++created; }
    void Tick() override { ++ticks; }
    void SceneDestroyed() override { ++destroyed; }

    static void Describe(engine::Schema<Service>& s) { s.Field("value", &Service::value); }
};
class DerivedService : public Service {};
class OtherService : public Quenlo::Utils::SingletonSO<OtherService> {
public:
    void SceneCreated() override {}
    void Tick() override {}
    void SceneDestroyed() override {}
};
class PlainAsset : public engine::DataAsset {};

class Counter : public engine::Behaviour {
public:
    int count = 0;
    void Count() { ++count; }
    static void Describe(engine::Schema<Counter>& s) { s.Method("Count", &Counter::Count); }
};

}  // namespace Tests
