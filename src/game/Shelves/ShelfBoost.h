// A timed special offer on an exotic shelf: while boosted the shelf refills itself and its product sells.
// The first boost is free; later ones are paid for with a rewarded video.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Monetizations {
class Ad;
}
namespace Quenlo::Utils {
class GameEvent;
class CooldownTimerBehaviour;
}  // namespace Quenlo::Utils
namespace Quenlo::Tillbrook {
class ColliderHelper;
}
namespace Quenlo::Tillbrook::Singletons {
struct ShelfParameters;
}

namespace Quenlo::Tillbrook::Shelves {

class Shelf;

class ShelfBoost : public engine::Behaviour {
public:
    // Inline lets the header hold the one definition that all including files share.
    static inline const std::string UseFreeFirstBoostKey = "UseFreeFirstBoost";

    engine::Ref<Quenlo::Monetizations::Ad> shelfBoostAd;
    engine::Ref<ColliderHelper> boostShelfTrigger;
    engine::Ref<Quenlo::Utils::GameEvent> shelfCanBoost;
    engine::Ref<engine::SceneObject> boostActiveVfx;

    // These three events are shared by all shelves, so a handler hears about every boost and must
    // compare the pointer it gets with its own, as ShelfBoostVisual does.
    static inline engine::Event<ShelfBoost*> OnShelfCanBeBoosted;
    static inline engine::Event<ShelfBoost*> OnShelfBoosted;
    static inline engine::Event<ShelfBoost*> OnBoostRanOut;
    // Belongs to one boost and carries no argument: a listener subscribes on the very shelf it
    // cares about and has nothing to filter.
    engine::Event<> OnPlayerNearBoostShelf;
    engine::Event<> OnPlayerLeftBoostShelf;

    // The timer is not finished.
    bool IsBoosted() const;
    // Null while the reference is empty, so test it before use.
    Shelf* ShelfBehavior() const { return shelfBehavior.Get(); }
    static bool UseFreeFirstBoost();
    static void SetUseFreeFirstBoost(bool used);
    static Singletons::ShelfParameters& ShelfParams();

    // ShelvesManager calls this in two ways: its timed routine picks one boost whose IsBoosted is
    // false, while AllowBoostAllShelves goes through the whole registered list without that test,
    // so a call may come during a running boost.
    void AllowBoost();
    void ActivateBoostEffect();
    void EndBoostEffect();
    void TimeOut();
    bool CanEnableBoost() const;
    void PlayerNearShelf(engine::Collider* other);
    void PlayerLeftShelf(engine::Collider* other);
    void EndBoostOnShelfEmpty();

    static void Describe(engine::Schema<ShelfBoost>& s);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::Ref<Shelf> shelfBehavior;
    engine::Ref<Quenlo::Utils::CooldownTimerBehaviour> timer;
    bool starterFill = false;

private:
    engine::Ref<Quenlo::Bank::Inventory> subscribedInventory;
};

}  // namespace Quenlo::Tillbrook::Shelves
