// Stacks that show a value as pre-placed item meshes switched on and off (removed items can fly to the
// player), the money pile's stack, and the pile's value label.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Utils/RequiresParent.h"

namespace Quenlo::Tillbrook::MoneyPileMechanic {

// Base for stacks driven by an outside value. A subclass hooks up its source in SubscribeEvents
// and passes each new value to UpdateStackVisual.
class ItemStackVisual : public engine::Behaviour {
public:
    // The list order is the stacking order: the index decides both an item's position and the
    // value at which it appears.
    std::vector<engine::Ref<engine::MeshRenderer>> listItemMeshes;
    // Distance between neighbouring items on each axis, not a scale applied to them.
    engine::Vec3 itemSize{1.f};
    // Items per layer: x counts along the z axis, y along the x axis.
    glm::ivec2 stackArea{1, 1};
    float valuePerItem = 1.f;
    // Items switched per second; zero or less switches them all at once.
    float animationSpeed = 1.f;
    engine::Ref<engine::SceneObject> pileTop;
    float pileTopOffset = 0.f;
    bool doAnimation = false;
    float jumpAnimationDuration = 0.5f;
    float jumpPower = 0.5f;
    int32_t numberOfJumps = 1;
    // Added to the player's world position to give the landing point.
    engine::Vec3 animationTargetOffset{0.f};
    // The last value passed in, kept to tell a falling value from a rising one.
    int32_t oldValue = 0;

    void UpdateStackVisual(int32_t newValue, bool instant);
    void UpdateStackVisual(int32_t previousValue, int32_t newValue);
    engine::Vec3 GetResourcePosition(int32_t index) const;
    bool IsItemShown(size_t index) const;

    static void Describe(engine::Schema<ItemStackVisual>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

    // Called at the end of Awake; its counterpart runs in OnDestroy and must undo the same
    // subscriptions.
    virtual void SubscribeEvents() = 0;
    virtual void UnsubscribeEvents() = 0;
    virtual void StartedStackAnimation() {}
    // Called when a routine runs to its end, whether the value rose or fell; an instant update or
    // a stopped routine does not call it.
    virtual void EndedStackAnimation() {}

private:
    bool ShouldShow(size_t index, int32_t value) const;
    void ApplyAtOnce(int32_t value);
    void UpdatePileTop();
    void AnimateOneItemTowardsPlayer(engine::MeshRenderer& item);
    engine::Routine StackRoutine(int32_t value);

    // Handle of the latest routine, needed to stop it before the next update.
    engine::RoutineHandle stackEmptyingAnimationRoutine;
};

class MoneyPileStackVisual : public ItemStackVisual {
public:
    engine::Ref<Quenlo::Bank::Inventory> inventory;
    // Zero-based index into the inventory's slots.
    int32_t slotNumber = 0;
    engine::Ref<engine::ParticleSystem> moneyBeingCollectedVfx;

    static void Describe(engine::Schema<MoneyPileStackVisual>& s);

protected:
    void Start() override;
    void SubscribeEvents() override;
    void UnsubscribeEvents() override;
    void StartedStackAnimation() override;
    void EndedStackAnimation() override;

private:
    void UpdateSlot(int32_t oldAmount, int32_t newAmount);
    int32_t SlotAmount() const;
};

class MoneyPileValueText : public Quenlo::Utils::RequiresParent<Quenlo::Bank::Inventory> {
public:
    bool useKiloFormatting = true;
    bool hideTextIfZeroValue = true;
    std::string valueTextPrefix;
    engine::Ref<engine::SpriteRenderer> balloonSprite;
    float widthPerDigit = 1.f;

    void UpdateValueText(int32_t oldValue, int32_t newValue);

    static void Describe(engine::Schema<MoneyPileValueText>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Text> valueText;
    // The inventory subscribed to in Awake, so that OnDestroy unsubscribes from the same one.
    engine::Ref<Quenlo::Bank::Inventory> subscribed_;
};

}  // namespace Quenlo::Tillbrook::MoneyPileMechanic
