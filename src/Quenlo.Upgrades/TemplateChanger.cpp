/*
 * Spawns the scene objects that an upgrade's attributes select and replaces them when the level
 * changes. Awake starts the first spawn and subscribes LoadLevel to the upgrade; LoadLevel clears
 * according to the two flags and starts the same delayed routine again. InstantiateLevelTemplate
 * records each object it places in actualSceneObjects, the list DestroyLevelSceneObjects later
 * works from. OnDestroy has to undo the subscription, because the upgrade's event holds a pointer
 * to this component.
 */
#include "src/Quenlo.Upgrades/TemplateChanger.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Upgrades {

void TemplateChanger::Describe(engine::Schema<TemplateChanger>& s) {
    s.Field("reloadCurrentScene", &TemplateChanger::reloadCurrentScene)
        .Field("destroyCurrentLevelSceneObjects", &TemplateChanger::destroyCurrentLevelSceneObjects)
        .Field("levelUpgrade", &TemplateChanger::levelUpgrade)
        .Field("templateAttributes", &TemplateChanger::templateAttributes)
        .Field("instantiateTemplatesAsChildOfThisSceneObject",
               &TemplateChanger::instantiateTemplatesAsChildOfThisSceneObject)
        .Field("useAttributeForOffsetSpawn", &TemplateChanger::useAttributeForOffsetSpawn)
        .Field("attributeForOffsetSpawn", &TemplateChanger::attributeForOffsetSpawn);
    // LoadLevel is overloaded, so the cast is needed to name the version without parameters.
    s.Method("LoadLevel", static_cast<void (TemplateChanger::*)()>(&TemplateChanger::LoadLevel))
        .Method("InstantiateLevelTemplate", &TemplateChanger::InstantiateLevelTemplate)
        .Method("DestroyLevelSceneObjects", &TemplateChanger::DestroyLevelSceneObjects)
        .Method("CallReloadActualScene", &TemplateChanger::CallReloadActualScene);
}

void TemplateChanger::Awake() {
    StartRoutine(InstantiateTemplates());
    if (Upgrade* upgrade = levelUpgrade.Get()) {
        upgrade->OnUpdateLevel.Add(
            this, static_cast<void (TemplateChanger::*)(int32_t, int32_t)>(&TemplateChanger::LoadLevel));
        // Remembers which upgrade was subscribed to, so OnDestroy unsubscribes from that one even
        // if levelUpgrade has been pointed elsewhere since.
        subscribed_.Reset(upgrade);
    }
}

void TemplateChanger::OnDestroy() {
    if (Upgrade* upgrade = subscribed_.Get())
        upgrade->OnUpdateLevel.Remove(
            this, static_cast<void (TemplateChanger::*)(int32_t, int32_t)>(&TemplateChanger::LoadLevel));
    subscribed_.Reset();
}

engine::Routine TemplateChanger::InstantiateTemplates() {
    co_await engine::NextFrame{};
    InstantiateLevelTemplate();
}

void TemplateChanger::InstantiateLevelTemplate() {
    // Walks a copy, so a change to templateAttributes while objects are being created cannot
    // invalidate the loop.
    auto attributes = templateAttributes;
    for (auto& a : attributes) {
        TemplateAttribute* attribute = a.Get();
        if (!attribute) continue;
        engine::Ref<engine::SceneObject> chosen = attribute->Value();
        const engine::SceneObject* original = chosen.Get();
        // An attribute without a template costs only its own object; the remaining attributes are
        // still handled.
        if (!original) {
            engine::Log::Warning("{}: {} gives no template at its level; nothing is placed for it", Owner().Name(),
                                 attribute->Name());
            continue;
        }
        engine::Transform* parent = instantiateTemplatesAsChildOfThisSceneObject ? &GetTransform() : nullptr;
        engine::SceneObject* placed = GetRuntime().Instantiate(*original, parent);
        if (!placed) continue;
        // With the flag on but no offset attribute set, the object keeps the position Instantiate
        // gave it.
        if (useAttributeForOffsetSpawn)
            if (Vector3Attribute* offset = attributeForOffsetSpawn.Get())
                placed->GetTransform().SetLocalPosition(offset->Value());
        actualSceneObjects.emplace_back(placed);
    }
}

void TemplateChanger::DestroyLevelSceneObjects() {
    for (auto& o : actualSceneObjects)
        if (engine::SceneObject* object = o.Get()) GetRuntime().Destroy(object);
    actualSceneObjects.clear();
}

// Reloading takes precedence: with both flags on, the destroy branch is not reached, and the list
// is emptied without destroying its objects one by one. With both flags off nothing is cleared, so
// the new level's objects join the earlier ones and the list keeps growing. In each case the new
// templates follow a frame later through the routine.
void TemplateChanger::LoadLevel() {
    if (reloadCurrentScene) {
        CallReloadActualScene();
        actualSceneObjects.clear();
    } else if (destroyCurrentLevelSceneObjects) {
        DestroyLevelSceneObjects();
    }
    StartRoutine(InstantiateTemplates());
}

void TemplateChanger::LoadLevel(int32_t, int32_t) { LoadLevel(); }

void TemplateChanger::CallReloadActualScene() {
    engine::Runtime& runtime = GetRuntime();
    engine::Scene* active = runtime.ActiveScene();
    if (!active) return engine::Log::Error("{}: no active scene to reload", Owner().Name());
    runtime.Service<engine::SceneLoader>().LoadScene(active->Name());
}

}  // namespace Quenlo::Upgrades

ENGINE_REGISTER_TYPE(Quenlo::Upgrades::TemplateChanger, "Quenlo.Upgrades.TemplateChanger", engine::Behaviour)
