// A scripted player for tests: timed steps fed through the engine's input driver, steering the avatar with
// the same touch joystick a person drags ("walk to", "stand until", "tap").
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Inputs/InputBehaviour.h"
#include "src/Quenlo.Inputs/JoystickMovementInputStrategy.h"
#include "src/game/Inputs/CombinedMovementInputStrategy.h"
#include "src/game/Player/PlayerManager.h"

namespace markettest {

class ScriptedPlayer {
public:
    static constexpr float kStep = 0.02f;

    explicit ScriptedPlayer(engine::Runtime& rt) : rt_(rt), drive_(rt.Service<engine::Input>().Driver()) {}
    ~ScriptedPlayer() { Release(); }

    engine::SceneObject* Avatar() const {
        auto* player = Quenlo::Tillbrook::Player::PlayerManager::Instance();
        return player ? &player->Owner() : nullptr;
    }
    engine::Vec3 Position() const { return Avatar() ? Avatar()->GetTransform().Position() : engine::Vec3(0.f); }

    // Walks until the avatar stands within `radius` of the point on the ground; false on the time-out.
    bool WalkTo(engine::Vec3 target, float radius = 0.5f, float timeout = 30.f) {
        for (float t = 0.f; t < timeout; t += kStep) {
            engine::Vec3 delta = target - Position();
            delta.y = 0.f;
            if (glm::length(delta) <= radius) {
                Release();
                return true;
            }
            Steer(delta);
            Frame();
        }
        Release();
        return false;
    }
    bool WalkTo(const std::string& objectName, float radius = 0.5f, float timeout = 30.f) {
        auto* object = rt_.FindObjectByName(objectName);
        EXPECT_NE(object, nullptr) << objectName;
        return object && WalkTo(object->GetTransform().Position(), radius, timeout);
    }

    // Walks to the checkout counter's station, round its desk.
    bool WalkToStation(const engine::SceneObject& station) {
        const engine::Vec3 at = station.GetTransform().Position();
        return WalkTo(at + engine::Vec3(-2.8f, 0, 2.5f), 0.4f) && WalkTo(at + engine::Vec3(0, 0, 2.5f), 0.4f) &&
               WalkTo(at, 0.3f);
    }

    // Stands still, frame by frame, until the condition holds; false on the time-out.
    bool StandUntil(const std::function<bool()>& done, float timeout) {
        Release();
        for (float t = 0.f; t < timeout; t += kStep) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    void Tap(engine::Vec2 screen) {
        Release();
        drive_.BeginTouch(kFinger, screen);
        Frame();
        drive_.EndTouch(kFinger, screen);
        Frame();
    }

    // Taps the middle of a UI element where the screen shows it.
    void Tap(const engine::ui::RectTransform& element) { Tap(element.ScreenRect().Center()); }

    void Frame() {
        if (beforeFrame) beforeFrame();
        rt_.Step(kStep);
        if (afterFrame) afterFrame();
    }

    // Called before and after every frame the script steps.
    std::function<void()> beforeFrame, afterFrame;

private:
    static constexpr int kFinger = 7;

    // The joystick strategy the scene's movement record runs, alone or beside others, if it runs one.
    Quenlo::Inputs::JoystickMovementInputStrategy* Joystick() const {
        using Quenlo::Inputs::JoystickMovementInputStrategy;
        for (auto* record : rt_.FindObjectsOfType<Quenlo::Inputs::InputMovement>()) {
            auto* active = record->ActiveStrategy();
            if (auto* j = dynamic_cast<JoystickMovementInputStrategy*>(active)) return j;
            if (auto* combined = dynamic_cast<Quenlo::Inputs::CombinedMovementInputStrategy*>(active))
                for (auto& listed : combined->strategies)
                    if (auto* j = dynamic_cast<JoystickMovementInputStrategy*>(listed.Get())) return j;
        }
        return nullptr;
    }

    // Holds the finger at full deflection from the joystick's centre in the screen direction of `world`, as
    // the camera sees the ground; it jitters by half a pixel so the joystick hears a move every frame.
    void Steer(engine::Vec3 world) {
        auto* camera = engine::Camera::Main();
        engine::Vec3 forward = camera ? camera->Owner().GetTransform().Forward() : engine::Vec3(0, 0, 1);
        engine::Vec3 right = camera ? camera->Owner().GetTransform().Right() : engine::Vec3(1, 0, 0);
        forward.y = right.y = 0.f;
        engine::Vec2 dir{glm::dot(world, glm::normalize(right)), glm::dot(world, glm::normalize(forward))};
        if (glm::length(dir) < 1e-4f) return;
        dir = glm::normalize(dir);
        const engine::Vec2 home{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f};
        if (!touching_) {
            drive_.BeginTouch(kFinger, home);
            touching_ = true;
            Frame();
        }
        auto* joystick = Joystick();
        const engine::Vec2 centre = joystick && joystick->IsHoldingDownTap() ? joystick->InputCenter() : home;
        jitter_ = -jitter_;
        engine::Vec2 finger = centre + dir * 300.f + engine::Vec2(jitter_, 0.f);
        finger.x = std::clamp(finger.x, 0.f, static_cast<float>(engine::Screen::Width()));
        finger.y = std::clamp(finger.y, 0.f, static_cast<float>(engine::Screen::Height()));
        drive_.MoveTouch(kFinger, finger);
    }

    void Release() {
        if (!touching_) return;
        drive_.EndTouch(kFinger);
        touching_ = false;
        Frame();
    }

    engine::Runtime& rt_;
    engine::InputDriver& drive_;
    bool touching_ = false;
    float jitter_ = 0.5f;
};

}  // namespace markettest
