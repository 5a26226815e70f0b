// The small visuals of market objects: a box appearing, a puddle and a dirt area opening and closing, the
// open-market floor button, a price plate unfolding near the player, the player's broom.
#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "src/game/ColliderHelper.h"
#include "src/game/Interactables/BoxBehavior.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Interactables/DirtSpawnArea.h"
#include "src/game/TypedAnimatorVisualBase.h"

namespace Quenlo::Tillbrook::Visual {

class BoxVisual : public TypedAnimatorVisualBase<Interactables::BoxBehavior> {
public:
    static void Describe(engine::Schema<BoxVisual>&) {}

protected:
    void SetUp() override;
};

class DirtClumpVisual : public TypedAnimatorVisualBase<Interactables::DirtClumpBehavior> {
public:
    static void Describe(engine::Schema<DirtClumpVisual>&) {}

protected:
    void SetUp() override;
    void OnDestroy() override;

private:
    void Opened() { SetOpen(true); }
    void Closed() { SetOpen(false); }
    void SetOpen(bool open);
};

// Drives the controllers of its children, listed when authored, rather than its own.
class DirtSpawnAreaVisual : public TypedAnimatorVisualBase<Interactables::DirtSpawnArea> {
public:
    engine::Ref<engine::ParticleSystem> cleanSectorFx;
    std::vector<engine::Ref<engine::Animator>> childAnimators;

    static void Describe(engine::Schema<DirtSpawnAreaVisual>& s);

protected:
    void SetUp() override;
    void OnDestroy() override;

private:
    void SpawnedDirt();
    void CleanedOfDirt();
    void SetChildrenOpen(bool open);
};

class OpenMarketButtonVisual : public AnimatorVisualBase {
public:
    static void Describe(engine::Schema<OpenMarketButtonVisual>&) {}

protected:
    void SetUp() override;
    void OnDestroy() override;

private:
    void Pressed();
    void Depressed();
};

class PricePlateAnimator : public AnimatorVisualBase {
public:
    engine::Ref<ColliderHelper> playerTrigger;

    static void Describe(engine::Schema<PricePlateAnimator>& s);

protected:
    void SetUp() override;
    void OnDestroy() override;

private:
    void Entered(engine::Collider*);
    void Exited(engine::Collider*);
};

// A broom's look, out (bool "Open" and its soap effect) or put away; shared by the player's and the staff's.
void SetBroomOut(AnimatorVisualBase& broom, const engine::Ref<engine::SceneObject>& soapFx, bool out);

// The player's broom: out while the player cleans a puddle.
class BroomVisual : public AnimatorVisualBase {
public:
    engine::Ref<engine::SceneObject> soapFx;

    void ShowBroom();
    void HideBroom();

    static void Describe(engine::Schema<BroomVisual>& s);

protected:
    void SetUp() override;
    void OnDestroy() override;
};

}  // namespace Quenlo::Tillbrook::Visual
