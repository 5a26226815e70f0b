/*
 * Shows an amount as a stack of item meshes and as a text label. ItemStackVisual lays out the
 * child meshes in list order and enables those the value covers, either at once or one by one in a
 * routine. MoneyPileStackVisual supplies the value from one inventory slot: Awake gathers the
 * meshes and subscribes, Start then applies the current amount without animation, and later
 * inventory events animate the difference. MoneyPileValueText works separately, following the
 * total of the inventory found among its parents.
 */
#include "src/game/MoneyPileMechanic/ItemStackVisual.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"
#include "src/game/ExtensionMethods.h"
#include "src/game/Player/PlayerManager.h"

namespace Quenlo::Tillbrook::MoneyPileMechanic {

void ItemStackVisual::Awake() {
    listItemMeshes.clear();
    for (auto* mesh : Owner().GetComponentsInChildren<engine::MeshRenderer>(true)) listItemMeshes.emplace_back(mesh);
    for (size_t i = 0; i < listItemMeshes.size(); ++i) {
        // A mesh on the stack's own object still takes an index but is not moved, since moving it
        // would shift all its children too.
        auto& item = listItemMeshes[i]->Owner();
        if (&item != &Owner()) item.GetTransform().SetLocalPosition(GetResourcePosition(static_cast<int32_t>(i)));
    }
    auto& t = Owner().GetTransform();
    // Centres the footprint on the parent's origin while keeping the height, given an unrotated,
    // unscaled stack. With 3 columns of width 2 the stack moves to x = -2, so the columns stand at
    // -2, 0 and 2.
    const engine::Vec3 p = t.LocalPosition();
    t.SetLocalPosition({-0.5f * static_cast<float>(stackArea.y - 1) * itemSize.x, p.y,
                        -0.5f * static_cast<float>(stackArea.x - 1) * itemSize.z});
    for (auto& mesh : listItemMeshes) mesh->SetEnabled(false);
    // Comes last, so that no event can reach a stack whose meshes are not yet gathered and placed.
    SubscribeEvents();
}

void ItemStackVisual::OnDestroy() { UnsubscribeEvents(); }

// Fills a layer along z first, then along x, then starts the next layer up. With stackArea (2, 3)
// a layer holds 6 items, so index 7 has remainder 1 and lands at x 0, one layer up, one step along
// z.
engine::Vec3 ItemStackVisual::GetResourcePosition(int32_t index) const {
    // An area of zero or less counts as 1, which keeps the divisions and remainders below valid.
    const int32_t depth = std::max(stackArea.x, 1);
    const int32_t perLayer = depth * std::max(stackArea.y, 1);
    // Floor division, so index -1 lies one layer below the base.
    const auto floorDiv = [](int32_t a, int32_t b) {
        return static_cast<int32_t>(std::floor(static_cast<float>(a) / b));
    };
    // The remainder of a negative number is negative in C++, so it is wrapped into 0 to perLayer -
    // 1: index -1 in a layer of 6 gives 5.
    const int32_t r = ((index % perLayer) + perLayer) % perLayer;
    return {itemSize.x * static_cast<float>(r / depth), itemSize.y * static_cast<float>(floorDiv(index, perLayer)),
            itemSize.z * static_cast<float>(r % depth)};
}

// A partly filled item counts as a whole one. With valuePerItem 10, a value of 25 shows items 0 to
// 2, 20 shows items 0 and 1, and 0 shows none.
bool ItemStackVisual::ShouldShow(size_t index, int32_t value) const {
    return static_cast<float>(value) / valuePerItem > static_cast<float>(index);
}

bool ItemStackVisual::IsItemShown(size_t index) const {
    return index < listItemMeshes.size() && listItemMeshes[index].Get() && listItemMeshes[index]->Enabled();
}

void ItemStackVisual::UpdateStackVisual(int32_t previousValue, int32_t newValue) {
    oldValue = previousValue;
    // The bool argument selects the other overload; an int here would call this method again
    // without end.
    UpdateStackVisual(newValue, false);
}

void ItemStackVisual::UpdateStackVisual(int32_t newValue, bool instant) {
    // A routine still heading for an older value must stop first, or two of them would switch the
    // same meshes in opposite directions.
    StopRoutine(stackEmptyingAnimationRoutine);
    // A speed of zero or less would spoil the wait of 1 / animationSpeed, so it takes the instant
    // path, as does an inactive object.
    if (animationSpeed > 0.f && !instant && Owner().ActiveInHierarchy())
        stackEmptyingAnimationRoutine = StartRoutine(StackRoutine(newValue));
    else
        ApplyAtOnce(newValue);
    // Has to be compared before oldValue is overwritten. A rising value does not call the hook.
    if (newValue < oldValue) StartedStackAnimation();
    oldValue = newValue;
}

void ItemStackVisual::ApplyAtOnce(int32_t value) {
    for (size_t i = 0; i < listItemMeshes.size(); ++i)
        if (auto* mesh = listItemMeshes[i].Get()) mesh->SetEnabled(ShouldShow(i, value));
    UpdatePileTop();
}

// Waits only after an item that changes. At speed 4, going from 10 items to 7 takes three waits of
// 0.25 seconds.
engine::Routine ItemStackVisual::StackRoutine(int32_t value) {
    for (size_t i = 0; i < listItemMeshes.size(); ++i) {
        // Fetched anew on each pass, because a mesh may have been destroyed during the wait.
        auto* mesh = listItemMeshes[i].Get();
        if (!mesh) continue;
        const bool show = ShouldShow(i, value);
        if (mesh->Enabled() == show) continue;
        if (!show) AnimateOneItemTowardsPlayer(*mesh);
        mesh->SetEnabled(show);
        co_await engine::Seconds{1.f / animationSpeed};
    }
    UpdatePileTop();
    EndedStackAnimation();
}

void ItemStackVisual::UpdatePileTop() {
    auto* top = pileTop.Get();
    if (!top) return;
    // Stays -1 when no item is shown, which puts the marker one layer below the base plus the
    // offset. With item height 0.2 and offset 0.1 that is y = -0.1.
    int32_t highest = -1;
    for (size_t i = 0; i < listItemMeshes.size(); ++i)
        if (IsItemShown(i)) highest = static_cast<int32_t>(i);
    auto& t = top->GetTransform();
    const engine::Vec3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, GetResourcePosition(highest).y + pileTopOffset, p.z});
}

// Sends a clone to the player, so the real item keeps its place in the stack and can be shown
// again.
void ItemStackVisual::AnimateOneItemTowardsPlayer(engine::MeshRenderer& item) {
    auto* player = Player::PlayerManager::Instance();
    if (!doAnimation || !player) return;
    auto& source = item.Owner();
    auto& t = source.GetTransform();
    auto* copy = GetRuntime().Instantiate(source, t.Position(), t.Rotation());
    if (!copy) return;
    if (auto* mesh = copy->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(true);
    // Taken once at launch; the flight does not follow a player who moves on.
    const engine::Vec3 target = player->Owner().GetTransform().Position() + animationTargetOffset;
    // The callback holds a Ref instead of a raw pointer, so a clone destroyed before landing is
    // skipped.
    engine::Tweens::Jump(copy->GetTransform(), target, jumpPower, numberOfJumps, jumpAnimationDuration)
        .OnComplete([ref = engine::Ref<engine::SceneObject>(copy)] {
            if (auto* o = ref.Get()) o->GetRuntime().Destroy(o);
        });
}

// The mesh list and oldValue are left out: Awake rebuilds the list, and oldValue follows from
// updates.
void ItemStackVisual::Describe(engine::Schema<ItemStackVisual>& s) {
    s.Field("itemSize", &ItemStackVisual::itemSize)
        .Field("stackArea", &ItemStackVisual::stackArea)
        .Field("valuePerItem", &ItemStackVisual::valuePerItem)
        .Field("animationSpeed", &ItemStackVisual::animationSpeed)
        .Field("pileTop", &ItemStackVisual::pileTop)
        .Field("pileTopOffset", &ItemStackVisual::pileTopOffset)
        .Field("doAnimation", &ItemStackVisual::doAnimation)
        .Field("jumpAnimationDuration", &ItemStackVisual::jumpAnimationDuration)
        .Field("jumpPower", &ItemStackVisual::jumpPower)
        .Field("numberOfJumps", &ItemStackVisual::numberOfJumps)
        .Field("animationTargetOffset", &ItemStackVisual::animationTargetOffset);
}

int32_t MoneyPileStackVisual::SlotAmount() const {
    auto* inv = inventory.Get();
    // A missing inventory or a slot number out of range reads as 0, which shows an empty stack.
    if (!inv || slotNumber < 0 || static_cast<size_t>(slotNumber) >= inv->Slots().size()) return 0;
    return inv->Slots()[static_cast<size_t>(slotNumber)].amount;
}

void MoneyPileStackVisual::Start() {
    UpdateStackVisual(SlotAmount(), true);
    if (auto* vfx = moneyBeingCollectedVfx.Get()) vfx->Owner().SetActive(true);
}

void MoneyPileStackVisual::SubscribeEvents() {
    if (auto* inv = inventory.Get()) inv->OnAmountChanged.Add(this, &MoneyPileStackVisual::UpdateSlot);
}

void MoneyPileStackVisual::UnsubscribeEvents() {
    if (auto* inv = inventory.Get()) inv->OnAmountChanged.Remove(this, &MoneyPileStackVisual::UpdateSlot);
}

// Other slots can raise the event too, so its amounts are ignored. The slot is read again and
// compared with the oldValue kept by the base class.
void MoneyPileStackVisual::UpdateSlot(int32_t, int32_t) { UpdateStackVisual(SlotAmount(), false); }

void MoneyPileStackVisual::StartedStackAnimation() {
    if (auto* vfx = moneyBeingCollectedVfx.Get()) vfx->Play(true);
}

void MoneyPileStackVisual::EndedStackAnimation() {
    if (auto* vfx = moneyBeingCollectedVfx.Get()) vfx->Stop(true);
}

// Covers only the fields added here; the inherited ones are in ItemStackVisual::Describe.
void MoneyPileStackVisual::Describe(engine::Schema<MoneyPileStackVisual>& s) {
    s.Field("inventory", &MoneyPileStackVisual::inventory)
        .Field("slotNumber", &MoneyPileStackVisual::slotNumber)
        .Field("moneyBeingCollectedVfx", &MoneyPileStackVisual::moneyBeingCollectedVfx);
}

void MoneyPileValueText::Awake() {
    valueText.Reset(GetComponent<engine::ui::Text>());
    if (auto* inv = ParentComponent()) {
        subscribed_.Reset(inv);
        inv->OnAmountChanged.Add(this, &MoneyPileValueText::UpdateValueText);
        // Shows the current amount right away instead of waiting for the first change.
        UpdateValueText(inv->Amount(), inv->Amount());
    }
}

void MoneyPileValueText::OnDestroy() {
    if (auto* inv = subscribed_.Get()) inv->OnAmountChanged.Remove(this, &MoneyPileValueText::UpdateValueText);
}

void MoneyPileValueText::UpdateValueText(int32_t, int32_t newValue) {
    auto* label = valueText.Get();
    auto* balloon = balloonSprite.Get();
    if (hideTextIfZeroValue && newValue <= 0) {
        if (label) label->text.clear();
        if (balloon) balloon->Owner().SetActive(false);
        return;
    }
    if (label)
        label->text = valueTextPrefix +
                      (useKiloFormatting ? QenNumberExtensions::KiloFormat(newValue) : std::to_string(newValue));
    if (balloon) {
        // Undoes the hiding done above when the value was last zero.
        balloon->Owner().SetActive(true);
        auto& t = balloon->Owner().GetTransform();
        const engine::Vec3 scale = t.LocalScale();
        // Only the width changes, with one digit's width as margin: for a digit count of 3 and
        // widthPerDigit 0.5 the x scale is 4 x 0.5 = 2.
        t.SetLocalScale({widthPerDigit * static_cast<float>(ExtensionMethods::Digits(newValue) + 1), scale.y, scale.z});
    }
}

void MoneyPileValueText::Describe(engine::Schema<MoneyPileValueText>& s) {
    s.Field("useKiloFormatting", &MoneyPileValueText::useKiloFormatting)
        .Field("hideTextIfZeroValue", &MoneyPileValueText::hideTextIfZeroValue)
        .Field("valueTextPrefix", &MoneyPileValueText::valueTextPrefix)
        .Field("balloonSprite", &MoneyPileValueText::balloonSprite)
        .Field("widthPerDigit", &MoneyPileValueText::widthPerDigit);
}

}  // namespace Quenlo::Tillbrook::MoneyPileMechanic

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MoneyPileMechanic::ItemStackVisual,
                     "Quenlo.Tillbrook.MoneyPileMechanic.ItemStackVisual", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MoneyPileMechanic::MoneyPileStackVisual,
                     "Quenlo.Tillbrook.MoneyPileMechanic.MoneyPileStackVisual",
                     Quenlo::Tillbrook::MoneyPileMechanic::ItemStackVisual)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MoneyPileMechanic::MoneyPileValueText,
                     "Quenlo.Tillbrook.MoneyPileMechanic.MoneyPileValueText", engine::Behaviour)
