// Scene responders of the capture tools' relay assets: each subscribes to its assets before its first
// frame (the colour responder each time it is enabled) and carries their requests out on its scene. Every
// responder removes its handlers when destroyed, since the assets outlive the scene.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "src/game/Outlines/OutlinePlayer.h"
#include "src/game/UA/Relays.h"

namespace Quenlo::Tillbrook::UA {

// Passes show and hide requests from its data asset on to two authored events, so what happens on
// screen is decided by whatever is bound to those events and not by this class.
class ScreenUA : public engine::Behaviour {
public:
    engine::AuthoredEvent<> OnShowEditorEvent;
    engine::AuthoredEvent<> OnHideEditorEvent;
    engine::Ref<ScreenUAData> screenUAData;
    static void Describe(engine::Schema<ScreenUA>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show() { OnShowEditorEvent.Invoke(); }
    void Hide() { OnHideEditorEvent.Invoke(); }
};

}  // namespace Quenlo::Tillbrook::UA

namespace Quenlo::Tillbrook {

// Pairs one scene object with the relay that switches it. Either reference may be empty: without a
// relay the group is never subscribed, and without an object the toggle has no effect.
struct ObjectUAGroup {
    engine::Ref<engine::SceneObject> obj;
    engine::Ref<ObjectUAEvent> objectUAEvent;
    // Flips the meaning of the toggle. With false, a value of true activates the object; with
    // true, the same value deactivates it, so two groups on one relay can swap two objects.
    bool invertedToggle = false;
    static void Describe(engine::Schema<ObjectUAGroup>& s);
};

// Switches any number of objects, each through its own group. The groups are read again when a
// toggle arrives, so a changed obj or invertedToggle counts from the next toggle, while a changed
// relay is not picked up after Start.
class ObjectUA : public engine::Behaviour {
public:
    std::vector<ObjectUAGroup> objectUAGroups;
    static void Describe(engine::Schema<ObjectUA>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Filled in Start and emptied in OnDestroy; it holds one entry for each group that had a relay
    // at Start.
    std::vector<std::pair<engine::Ref<ObjectUAEvent>, engine::EventToken>> subscriptions;
};

// Lets several relays drive the colour of one outline. The last request wins, as nothing is kept
// per relay.
class OutlineUA : public engine::Behaviour {
public:
    std::vector<engine::Ref<UA::OutlineUAEvent>> outlineUAEvents;
    engine::Ref<OutlinePlayer> outlinePlayer;
    static void Describe(engine::Schema<OutlineUA>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ChangeColor(UA::OutlineUAEvent* request);
};

class TextureChangeUA : public engine::Behaviour {
public:
    std::vector<engine::Ref<TextureUAEvent>> textureUAEvents;
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    // Working copy for ChangeTexture, rebuilt on each request, so its contents need not be
    // preserved between calls.
    engine::MaterialPropertyBlock materialPropertyBlock;
    static void Describe(engine::Schema<TextureChangeUA>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The property carries both the shader property name and the texture, so one handler can serve
    // relays that target different texture slots.
    void ChangeTexture(TextureProperty property);
};

class CameraUAEventResponse : public engine::Behaviour {
public:
    engine::Ref<CameraUAEvent> cameraUAEvent;
    // Not part of Describe: Start overwrites it with the component found on this object, so a
    // value assigned earlier is lost.
    engine::Ref<engine::VirtualCamera> camera;
    static void Describe(engine::Schema<CameraUAEventResponse>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Toggle(bool on);
};

// Links one colour property of a material to the relay that controls it. It is used by both
// ColorObjectUA and StickmanUA.
struct ColorEvent {
    std::string colorProperty;
    engine::Ref<ColorPickerUserEvent> colorPickerEvent;
    engine::MaterialPropertyBlock materialPropertyBlock;  // made at run time
    static void Describe(engine::Schema<ColorEvent>& s);
};

// Recolours one renderer through property blocks, leaving the material itself unwritten. Unlike
// the other responders it listens only while enabled, so colour requests made while it is disabled
// are missed.
class ColorObjectUA : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedRenderer;
    std::vector<ColorEvent> colorEvents;
    // Chooses the direction of the first colour exchange: true applies the relay's colour to this
    // object, false sends this object's colour to the relay. It is read on each enable, so it must
    // be set before the object is enabled.
    bool isSpawnedObj = false;
    static void Describe(engine::Schema<ColorObjectUA>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ChangeColor(ColorPickerUserEvent* request, engine::Color color);
    void Apply(ColorEvent& binding, const engine::Color& color);
    void Unsubscribe();
};

}  // namespace Quenlo::Tillbrook

namespace Quenlo::Tillbrook::UA {

// Applies size, visibility and walk animation from one data asset to a stick figure. The scaled
// and toggled object is a separate reference from the animator, so either part works when the
// other is empty.
class StickmanUA : public engine::Behaviour {
public:
    engine::Ref<engine::SkinnedMeshRenderer> stickRenderer;
    std::vector<ColorEvent> colorEvents;
    engine::Ref<engine::SceneObject> stickmanObject;
    engine::Ref<StickmanUAData> stickmanData;
    engine::Ref<engine::Animator> anim;
    // Hash of the animator parameter that selects the walk animation; 0 until Start has run.
    int32_t idHash = 0;
    static void Describe(engine::Schema<StickmanUA>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ChangeSize(float size);
    void Toggle(bool on);
    void ChangeWalkAnimation(int32_t id);
    // Never subscribed: the stick figure keeps its colours; only removed, as its bindings may hold it.
    void ChangeColor(ColorPickerUserEvent* request, engine::Color color);
};

}  // namespace Quenlo::Tillbrook::UA
