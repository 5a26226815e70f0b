// The demo market with its player, driven through the touch joystick: a finger held at a screen offset,
// boxes from the demo's templates, and the player's parts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../DemoMarket.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Testing.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Player/PlayerGrab.h"
#include "src/game/Player/PlayerInteraction.h"
#include "src/game/Player/PlayerJoystickMovement.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Shelves/Shelf.h"

namespace playertest {

using Quenlo::Tillbrook::Interactables::BoxBehavior;
using Quenlo::Tillbrook::Player::PlayerGrab;
using Quenlo::Tillbrook::Player::PlayerInteraction;
using Quenlo::Tillbrook::Player::PlayerJoystickMovement;
using Quenlo::Tillbrook::Player::PlayerManager;

class PlayerTest : public engine::testing::RuntimeTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr engine::Vec2 kCentre{500.f, 400.f};

    void LoadMarket() {
        markettest::LoadDemoMarket(rt());
        // The demo starts with shelves to stock; these cases make their own room on one shelf.
        for (auto* shelf : rt().FindObjectsOfType<Quenlo::Tillbrook::Shelves::Shelf>())
            if (!shelf->IsExotic()) shelf->FillShelfImmediatly();
        manager = PlayerManager::Instance();
        ASSERT_NE(manager, nullptr);
        grab = PlayerManager::PlayerGrab();
        movement = PlayerManager::PlayerJoystickMovement();
        interaction = PlayerManager::PlayerInteraction();
        ASSERT_TRUE(grab && movement && interaction);
    }

    engine::Transform& Player() { return manager->Owner().GetTransform(); }

    // Puts the player at `at`, facing `heading` degrees about the vertical (0 is +z).
    void Warp(engine::Vec3 at, float heading = 0.f) {
        Player().SetPosition(at);
        manager->RotateTransform().SetEulerAngles({0.f, heading, 0.f});
        rt().StepFrames(2, kFrame);
    }

    // A finger down at the centre and held `pixels` away along the screen direction.
    void Hold(engine::Vec2 direction, float pixels = 200.f) {
        auto& drive = rt().Service<engine::Input>().Driver();
        drive.BeginTouch(0, kCentre);
        rt().Step(kFrame);
        drive.MoveTouch(0, kCentre + direction * (pixels - 1.f));
        rt().Step(kFrame);
        drive.MoveTouch(0, kCentre + direction * pixels);
        rt().Step(kFrame);
    }
    void Release() {
        rt().Service<engine::Input>().Driver().EndTouch(0);
        rt().Step(kFrame);
    }

    BoxBehavior& Box(const std::string& templateId, engine::Vec3 at) {
        auto* original = rt().Service<engine::AssetDatabase>().Find<engine::SceneObject>(templateId);
        EXPECT_NE(original, nullptr) << templateId;
        auto* copy = rt().Instantiate(*original, at, engine::Quat(1, 0, 0, 0));
        return *copy->GetComponent<BoxBehavior>();
    }

    // `count` apple boxes picked up one by one in the open, each set down in front of the player.
    std::vector<BoxBehavior*> PickUp(int count) {
        const engine::Vec3 at{-8.f, 0.f, -10.f};
        std::vector<BoxBehavior*> boxes;
        for (int i = 0; i < count; ++i) {
            Warp(at);
            boxes.push_back(&Box("boxes.apples", at + engine::Vec3(0.f, 0.25f, 1.3f)));
            rt().StepSeconds(1.5, kFrame);
        }
        return boxes;
    }

    template <class T>
    T* Named(const std::string& name) {
        for (auto* t : rt().FindObjectsOfType<T>())
            if (t->Owner().Name() == name) return t;
        return nullptr;
    }

    PlayerManager* manager = nullptr;
    PlayerGrab* grab = nullptr;
    PlayerJoystickMovement* movement = nullptr;
    PlayerInteraction* interaction = nullptr;
};

}  // namespace playertest
