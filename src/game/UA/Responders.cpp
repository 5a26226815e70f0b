/*
 * Carries requests from relay assets into the scene: screen events, active flags, scale, walk
 * animation, outline colour, textures, camera state and material colours. A request enters through
 * a handler added in Start or OnEnable, and the handler looks up its target at that moment, so an
 * empty reference makes it do nothing. Additions and removals are written as mirror pairs, so a
 * new subscription needs its matching removal. Texture and colour changes pass through a property
 * block that is read from the renderer, altered and written back. Colour also flows the other way,
 * because ColorObjectUA can hand its current colour to the relay.
 */
#include "src/game/UA/Responders.h"

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::UA {

void ScreenUA::Start() {
    if (ScreenUAData* data = screenUAData.Get()) {
        data->OnRequestToHide.Add(this, &ScreenUA::Hide);
        data->OnRequestToShow.Add(this, &ScreenUA::Show);
    }
}

void ScreenUA::OnDestroy() {
    if (ScreenUAData* data = screenUAData.Get()) {
        data->OnRequestToHide.Remove(this, &ScreenUA::Hide);
        data->OnRequestToShow.Remove(this, &ScreenUA::Show);
    }
}

void ScreenUA::Describe(engine::Schema<ScreenUA>& s) {
    s.Field("OnShowEditorEvent", &ScreenUA::OnShowEditorEvent)
        .Field("OnHideEditorEvent", &ScreenUA::OnHideEditorEvent)
        .Field("screenUAData", &ScreenUA::screenUAData);
}

void StickmanUA::Start() {
    // Hashed before the subscriptions below, because ChangeWalkAnimation uses idHash and it would
    // still be 0 if a request came first.
    idHash = engine::Animator::StringToHash("IDAnimations");
    if (StickmanUAData* data = stickmanData.Get()) {
        data->OnChangedSize.Add(this, &StickmanUA::ChangeSize);
        data->OnToggled.Add(this, &StickmanUA::Toggle);
        data->OnChangedWalkAnimation.Add(this, &StickmanUA::ChangeWalkAnimation);
    }
}

void StickmanUA::OnDestroy() {
    if (StickmanUAData* data = stickmanData.Get()) {
        data->OnChangedSize.Remove(this, &StickmanUA::ChangeSize);
        data->OnToggled.Remove(this, &StickmanUA::Toggle);
        data->OnChangedWalkAnimation.Remove(this, &StickmanUA::ChangeWalkAnimation);
    }
    for (ColorEvent& binding : colorEvents)
        if (ColorPickerUserEvent* e = binding.colorPickerEvent.Get())
            e->OnRequestChangeColor.Remove(this, &StickmanUA::ChangeColor);
}

void StickmanUA::ChangeSize(float size) {
    // Replaces the local scale rather than multiplying it, so requests do not build up: 2 and then
    // 1.5 leaves the object at 1.5 on all three axes.
    if (engine::SceneObject* o = stickmanObject.Get()) o->GetTransform().SetLocalScale(engine::Vec3(size));
}

void StickmanUA::Toggle(bool on) {
    if (engine::SceneObject* o = stickmanObject.Get()) o->SetActive(on);
}

void StickmanUA::ChangeWalkAnimation(int32_t id) {
    // The id is passed as a float because the animator parameter is set through SetFloat; id 3
    // becomes 3.0.
    if (engine::Animator* a = anim.Get()) a->SetFloat(idHash, static_cast<float>(id));
}

void StickmanUA::ChangeColor(ColorPickerUserEvent*, engine::Color) {}

void StickmanUA::Describe(engine::Schema<StickmanUA>& s) {
    s.Field("stickRenderer", &StickmanUA::stickRenderer)
        .Field("colorEvents", &StickmanUA::colorEvents)
        .Field("stickmanObject", &StickmanUA::stickmanObject)
        .Field("stickmanData", &StickmanUA::stickmanData)
        .Field("anim", &StickmanUA::anim);
}

}  // namespace Quenlo::Tillbrook::UA

namespace Quenlo::Tillbrook {

void ObjectUAGroup::Describe(engine::Schema<ObjectUAGroup>& s) {
    s.Field("obj", &ObjectUAGroup::obj)
        .Field("objectUAEvent", &ObjectUAGroup::objectUAEvent)
        .Field("invertedToggle", &ObjectUAGroup::invertedToggle);
}

// Subscribes one lambda per group that has a relay. The lambda needs its group's index, which a
// plain member handler would not receive, so it is removed later by token instead of by object and
// method.
void ObjectUA::Start() {
    for (size_t i = 0; i < objectUAGroups.size(); ++i) {
        ObjectUAEvent* relay = objectUAGroups[i].objectUAEvent.Get();
        if (!relay) continue;
        // Heard while this object is inactive too: a group may hide the responder's own object.
        engine::EventToken token = relay->OnToggle.Add(this, [this, i](bool value) {
            // The index is captured instead of a pointer to the group, since a vector that
            // reallocates would leave such a pointer dangling. This check covers a list that has
            // become shorter since Start.
            if (i >= objectUAGroups.size()) return;
            ObjectUAGroup& group = objectUAGroups[i];
            if (engine::SceneObject* o = group.obj.Get()) o->SetActive(value != group.invertedToggle);
        });
        // The relay is stored beside its token because a token is removed from the event that
        // issued it, and the group's own reference may have been changed by then.
        subscriptions.emplace_back(engine::Ref<ObjectUAEvent>(relay), token);
    }
}

// Works from the recorded pairs and not from objectUAGroups, so edits to the groups after Start
// cannot leave a handler behind. A relay that no longer resolves is skipped.
void ObjectUA::OnDestroy() {
    for (auto& [relay, token] : subscriptions)
        if (ObjectUAEvent* r = relay.Get()) r->OnToggle.Remove(token);
    subscriptions.clear();
}

void ObjectUA::Describe(engine::Schema<ObjectUA>& s) { s.Field("objectUAGroups", &ObjectUA::objectUAGroups); }

void OutlineUA::Start() {
    for (auto& ref : outlineUAEvents)
        if (UA::OutlineUAEvent* e = ref.Get()) e->OnChangeColor.Add(this, &OutlineUA::ChangeColor);
}

void OutlineUA::OnDestroy() {
    for (auto& ref : outlineUAEvents)
        if (UA::OutlineUAEvent* e = ref.Get()) e->OnChangeColor.Remove(this, &OutlineUA::ChangeColor);
}

// The colour is read from the request when the event arrives, so the relay must hold its new
// colour before it raises the event.
void OutlineUA::ChangeColor(UA::OutlineUAEvent* request) {
    if (OutlinePlayer* outline = outlinePlayer.Get(); outline && request)
        outline->SetOutlineColor(request->OutlineColor());
}

void OutlineUA::Describe(engine::Schema<OutlineUA>& s) {
    s.Field("outlineUAEvents", &OutlineUA::outlineUAEvents).Field("outlinePlayer", &OutlineUA::outlinePlayer);
}

void TextureChangeUA::Start() {
    for (auto& ref : textureUAEvents)
        if (TextureUAEvent* e = ref.Get()) e->OnRequestChangeTexture.Add(this, &TextureChangeUA::ChangeTexture);
}

void TextureChangeUA::OnDestroy() {
    for (auto& ref : textureUAEvents)
        if (TextureUAEvent* e = ref.Get()) e->OnRequestChangeTexture.Remove(this, &TextureChangeUA::ChangeTexture);
}

// The mesh renderer is preferred and the skinned one is used only when the first is empty; with
// neither, the request is dropped.
void TextureChangeUA::ChangeTexture(TextureProperty property) {
    engine::Renderer* target = renderer.Get();
    if (!target) target = skinnedMeshRenderer.Get();
    if (!target) return;
    // Starts from an empty block, so nothing from an earlier request is carried over. The
    // renderer's present overrides are then read in before the texture is set; without that read,
    // writing the block back would drop overrides such as a colour set elsewhere.
    materialPropertyBlock = engine::MaterialPropertyBlock();
    target->GetPropertyBlock(materialPropertyBlock);
    materialPropertyBlock.SetTexture(property.propertyName, property.Texture());
    target->SetPropertyBlock(materialPropertyBlock);
}

void TextureChangeUA::Describe(engine::Schema<TextureChangeUA>& s) {
    s.Field("textureUAEvents", &TextureChangeUA::textureUAEvents)
        .Field("renderer", &TextureChangeUA::renderer)
        .Field("skinnedMeshRenderer", &TextureChangeUA::skinnedMeshRenderer);
}

void CameraUAEventResponse::Start() {
    // Looked up on this object before subscribing, so the first toggle already has a camera to act
    // on. Without a camera component, Toggle does nothing.
    camera.Reset(GetComponent<engine::VirtualCamera>());
    if (CameraUAEvent* e = cameraUAEvent.Get()) e->OnRequestToggle.Add(this, &CameraUAEventResponse::Toggle);
}

void CameraUAEventResponse::OnDestroy() {
    if (CameraUAEvent* e = cameraUAEvent.Get()) e->OnRequestToggle.Remove(this, &CameraUAEventResponse::Toggle);
}

void CameraUAEventResponse::Toggle(bool on) {
    if (engine::VirtualCamera* c = camera.Get()) c->SetEnabled(on);
}

void CameraUAEventResponse::Describe(engine::Schema<CameraUAEventResponse>& s) {
    s.Field("cameraUAEvent", &CameraUAEventResponse::cameraUAEvent);
}

void ColorEvent::Describe(engine::Schema<ColorEvent>& s) {
    s.Field("colorProperty", &ColorEvent::colorProperty).Field("colorPickerEvent", &ColorEvent::colorPickerEvent);
}

// Subscribes the bindings and settles which side supplies the starting colour. A spawned object
// takes the relay's initial colour, while any other object reports its material's colour to the
// relay. Because this runs on each enable, that exchange is repeated after a disable.
void ColorObjectUA::OnEnable() {
    for (ColorEvent& binding : colorEvents) {
        ColorPickerUserEvent* relay = binding.colorPickerEvent.Get();
        if (relay) relay->OnRequestChangeColor.Add(this, &ColorObjectUA::ChangeColor);
        // The block is renewed even for a binding without a relay, so no binding keeps values from
        // an earlier enable.
        binding.materialPropertyBlock = engine::MaterialPropertyBlock();
        if (!relay) continue;
        if (isSpawnedObj) {
            Apply(binding, relay->InitialColor());
            continue;
        }
        // Opaque red is what the relay receives when there is no renderer or no material to read
        // from.
        engine::Color current{1.f, 0.f, 0.f, 1.f};
        engine::Renderer* source = renderer.Get();
        if (!source) source = skinnedRenderer.Get();
        if (source)
            if (engine::Material* own = source->GetMaterial()) current = own->GetColor(binding.colorProperty);
        relay->SetInitialColor(current);
    }
}

// Shared by OnDisable and OnDestroy, so it can run twice in a row; the second pass then has no
// handlers left to remove.
void ColorObjectUA::Unsubscribe() {
    for (ColorEvent& binding : colorEvents)
        if (ColorPickerUserEvent* relay = binding.colorPickerEvent.Get())
            relay->OnRequestChangeColor.Remove(this, &ColorObjectUA::ChangeColor);
}

void ColorObjectUA::OnDisable() { Unsubscribe(); }

void ColorObjectUA::OnDestroy() { Unsubscribe(); }

void ColorObjectUA::Apply(ColorEvent& binding, const engine::Color& color) {
    engine::Renderer* target = skinnedRenderer.Get();
    if (!target) target = renderer.Get();
    if (!target) return;
    // Reads the renderer's current overrides first, because several bindings may colour different
    // properties of one renderer. If one binding has set property A and another now sets B, the
    // read keeps A in the block that is written back.
    target->GetPropertyBlock(binding.materialPropertyBlock);
    binding.materialPropertyBlock.SetColor(binding.colorProperty, color);
    target->SetPropertyBlock(binding.materialPropertyBlock);
}

// One handler serves all the bindings, and the relay passed as request tells them apart. Bindings
// that share a relay are all recoloured by a single request.
void ColorObjectUA::ChangeColor(ColorPickerUserEvent* request, engine::Color color) {
    for (ColorEvent& binding : colorEvents)
        if (binding.colorPickerEvent.Get() == request) Apply(binding, color);
}

void ColorObjectUA::Describe(engine::Schema<ColorObjectUA>& s) {
    s.Field("renderer", &ColorObjectUA::renderer)
        .Field("skinnedRenderer", &ColorObjectUA::skinnedRenderer)
        .Field("colorEvents", &ColorObjectUA::colorEvents)
        .Field("isSpawnedObj", &ColorObjectUA::isSpawnedObj);
}

}  // namespace Quenlo::Tillbrook

// The strings are the qualified type names written with dots, and the last argument is the base
// type. ObjectUAGroup and ColorEvent are plain structs held inside these behaviours and have only
// their Describe.
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UA::ScreenUA, "Quenlo.Tillbrook.UA.ScreenUA", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UA::StickmanUA, "Quenlo.Tillbrook.UA.StickmanUA", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ObjectUA, "Quenlo.Tillbrook.ObjectUA", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::OutlineUA, "Quenlo.Tillbrook.OutlineUA", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::TextureChangeUA, "Quenlo.Tillbrook.TextureChangeUA", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::CameraUAEventResponse, "Quenlo.Tillbrook.CameraUAEventResponse",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ColorObjectUA, "Quenlo.Tillbrook.ColorObjectUA", engine::Behaviour)
