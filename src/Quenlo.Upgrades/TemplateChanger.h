// Puts the object templates of an upgrade's current level into the scene one frame after its creation and
// again after each level write, clearing the previous ones first by a scene reload or by destroying them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace Quenlo::Upgrades {

class Upgrade;
class TemplateAttribute;
class Vector3Attribute;

class TemplateChanger : public engine::Behaviour {
public:
    bool reloadCurrentScene = false;
    bool destroyCurrentLevelSceneObjects = false;
    engine::Ref<Upgrade> levelUpgrade;
    std::vector<engine::Ref<TemplateAttribute>> templateAttributes;
    bool instantiateTemplatesAsChildOfThisSceneObject = true;
    bool useAttributeForOffsetSpawn = false;
    engine::Ref<Vector3Attribute> attributeForOffsetSpawn;
    std::vector<engine::Ref<engine::SceneObject>> actualSceneObjects;  // what it created

    static void Describe(engine::Schema<TemplateChanger>& s);

    Upgrade* LevelUpgrade() const { return levelUpgrade.Get(); }
    const std::vector<engine::Ref<TemplateAttribute>>& TemplateAttributes() const { return templateAttributes; }
    bool ReloadActualScene() const { return reloadCurrentScene; }
    bool DestroyActualLevelSceneObjects() const { return destroyCurrentLevelSceneObjects; }
    const std::vector<engine::Ref<engine::SceneObject>>& ActualSceneObjects() const { return actualSceneObjects; }

    // Waits one frame, then instantiates the level's templates.
    virtual engine::Routine InstantiateTemplates();
    virtual void InstantiateLevelTemplate();
    // Destroys what it created and forgets it.
    virtual void DestroyLevelSceneObjects();

    void LoadLevel();
    // The level listener.
    void LoadLevel(int32_t oldValue, int32_t newValue);
    // Reloads the active scene by its name.
    void CallReloadActualScene();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<Upgrade> subscribed_;
};

}  // namespace Quenlo::Upgrades
