// A small authored floor for the navigation tests: a 20 x 10 room split by a wall with a gap at its north
// end, a corridor room to the east, and helpers to place boxes, agents and obstacles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/testing/Testing.h"

namespace navigation_test {

using namespace engine;

class NavigationTest : public engine::testing::RuntimeTest {
protected:
    SceneObject* level = nullptr;
    NavMeshSurface* surface = nullptr;

    void SetUp() override { rt().CreateScene("Navigation"); }

    // The surface object that every box below goes under.
    NavMeshSurface& MakeSurface() {
        level = &rt().CreateObject("Level");
        surface = level->AddComponent<NavMeshSurface>();
        return *surface;
    }

    // A navigation-static box: `center` and `size` in world units.
    SceneObject& Box(const std::string& name, const Vec3& center, const Vec3& size, bool active = true) {
        auto& o = rt().CreateObject(name, level ? &level->GetTransform() : nullptr);
        o.SetActive(active);
        o.GetTransform().SetPosition(center);
        o.AddComponent<BoxCollider>()->SetSize(size);
        o.AddComponent<NavigationStatic>();
        return o;
    }
    SceneObject& Floor(const std::string& name, float minX, float maxX, float minZ, float maxZ, bool active = true) {
        return Box(name, {(minX + maxX) * 0.5f, -0.5f, (minZ + maxZ) * 0.5f}, {maxX - minX, 1.f, maxZ - minZ}, active);
    }
    SceneObject& Wall(const std::string& name, float minX, float maxX, float minZ, float maxZ) {
        return Box(name, {(minX + maxX) * 0.5f, 1.f, (minZ + maxZ) * 0.5f}, {maxX - minX, 2.f, maxZ - minZ});
    }

    // The room: floor x -10..10, z -5..5; a wall at x 0 from z -5 to 2.5, leaving a gap at the north side.
    void MakeRoom() {
        MakeSurface();
        Floor("Floor", -10.f, 10.f, -5.f, 5.f);
        Wall("Wall", -0.25f, 0.25f, -5.f, 2.5f);
    }

    NavMeshAgent& Agent(const std::string& name, const Vec3& at, float radius = 0.4f) {
        auto& o = rt().CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto* a = o.AddComponent<NavMeshAgent>();
        a->radius = radius;
        a->speed = 3.5f;
        a->acceleration = 20.f;
        return *a;
    }

    // Steps frames until the agent has no path (or the time runs out); returns the seconds it took.
    double WalkUntilArrived(NavMeshAgent& a, double maxSeconds = 20.0) {
        double start = rt().Clock().unscaledTime;
        while (a.hasPath() && rt().Clock().unscaledTime - start < maxSeconds) rt().Step(1.0 / 60.0);
        return rt().Clock().unscaledTime - start;
    }

    static Vec3 Pos(const NavMeshAgent& a) { return a.GetTransform().Position(); }
    static float FlatDistance(Vec3 a, Vec3 b) {
        a.y = b.y = 0.f;
        return glm::distance(a, b);
    }
    bool Warned(const std::string& text) const { return log.Contains(LogLevel::Warning, text); }
};

}  // namespace navigation_test
