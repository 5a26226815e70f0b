// Scenes built in code for the physics tests, and a behaviour that writes down every contact it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Testing.h"

namespace physics_test {

using namespace engine;

// Appends "name:Kind:other" for each contact to a shared list, so order across objects shows.
class Recorder : public Behaviour {
public:
    // Stays null until set from outside, as PhysicsTest::Record does. The callbacks and Count use
    // it without a check, so set it before the first contact arrives.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Full contact data for the collision callbacks, in the order they arrive; trigger callbacks
    // leave no entry here, just a line in the log.
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { Add("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override { AddCollision("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { AddCollision("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { AddCollision("CollisionExit", c); }

    int Count(const std::string& kind) const {
        int n = 0;
        // rfind from position 0 is a starts-with test. The closing colon makes the kind match
        // whole: for name "Zone", "TriggerEnter" counts "Zone:TriggerEnter:Visitor", while plain
        // "Trigger" counts nothing.
        for (auto& e : *log)
            if (e.rfind(name + ":" + kind + ":", 0) == 0) ++n;
        return n;
    }

private:
    void Add(const char* kind, Collider& o) { log->push_back(name + ":" + kind + ":" + o.Owner().Name()); }
    void AddCollision(const char* kind, const Collision& c) {
        collisions.push_back(c);
        // The other object can be null here, and the entry then ends in "?".
        log->push_back(name + ":" + kind + ":" + (c.Object() ? c.Object()->Name() : "?"));
    }
};

inline std::vector<std::string> NamesOfHits(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (auto* c : colliders) out.push_back(c->Owner().Name());
    return out;
}

class PhysicsTest : public engine::testing::RuntimeTest {
protected:
    std::vector<std::string> events;

    PhysicsWorld& World() { return PhysicsWorld::Current(); }

    // One physics step per frame at the default fixed step.
    void Steps(int n) { rt().StepFrames(n, 0.02); }

    // The position is set before Box and Sphere add their collider, so a collider made through
    // them starts out at its place.
    SceneObject& Object(const std::string& name, const Vec3& position, int layer = 0) {
        SceneObject& o = rt().CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.f), bool trigger = false,
                     int layer = 0) {
        auto* c = Object(name, position, layer).AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return *c;
    }
    SphereCollider& Sphere(const std::string& name, const Vec3& position, float radius = 0.5f, bool trigger = false,
                           int layer = 0) {
        auto* c = Object(name, position, layer).AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return *c;
    }
    // An empty name takes the object's name as it is now; a later rename is not followed.
    // Recorders made here share one list, so give them distinct names or Count will add their
    // entries together.
    Recorder& Record(SceneObject& o, const std::string& name = {}) {
        auto* r = o.AddComponent<Recorder>();
        r->log = &events;
        r->name = name.empty() ? o.Name() : name;
        return *r;
    }
    // Keeps the order of the log. Unlike Recorder::Count, it adds no colon, so "Zone:Trigger"
    // gathers enter, stay and exit alike, and "Zone" would also take in an object called "Zone2".
    static std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& e : log)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
};

}  // namespace physics_test
