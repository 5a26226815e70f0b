// Small behaviours that aim a virtual camera: at the player, at a rich customer, at a boosted shelf (with a
// cutscene), and a close-up switched on while the rewarded-interstitial offer shows.
#pragma once

#include <vector>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Monetizations/InterstitialAd.h"
#include "src/Quenlo.Utils/RequiresComponent.h"

namespace Quenlo::Tillbrook::Customers {
class Customer;
}
namespace Quenlo::Tillbrook::Shelves {
class ShelfBoost;
}

namespace Quenlo::Tillbrook::Cameras {

class VcamSimpleCutscene;

class VcamBehavior : public engine::Behaviour {
public:
    bool followsPlayer = false;
    bool looksAtPlayer = false;

    engine::VirtualCamera* Vcam();

    static void Describe(engine::Schema<VcamBehavior>& s);

protected:
    void Awake() override;

    engine::Ref<engine::VirtualCamera> vcam;
};

class VcamPointToRichCustomer : public Quenlo::Utils::RequiresComponent<engine::VirtualCamera> {
public:
    bool followCustomer = false;
    bool lookAtCustomer = false;

    void OnAnySpawned(Customers::Customer* customer);

    static void Describe(engine::Schema<VcamPointToRichCustomer>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class BoostShelfCamera : public engine::Behaviour {
public:
    engine::Ref<engine::VirtualCamera> vcam;

    void OnShelfBoosted(Shelves::ShelfBoost* boost);

    static void Describe(engine::Schema<BoostShelfCamera>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<VcamSimpleCutscene> vcamSimpleCutscene;
};

// Switches its camera on while the player cleans a dirt puddle.
class VcamActivateDuringCleaning : public Quenlo::Utils::RequiresComponent<engine::VirtualCamera> {
public:
    void EnableVcam();
    void DisableVcam();

    static void Describe(engine::Schema<VcamActivateDuringCleaning>&) {}

protected:
    void Awake() override;
    void OnDestroy() override;
};

class VcamCloseUp : public Quenlo::Utils::RequiresComponent<engine::VirtualCamera> {
public:
    void EnableVcam();
    void DisableVcam();

    static void Describe(engine::Schema<VcamCloseUp>&) {}

protected:
    void Start() override;
    void OnDestroy() override;

    std::vector<engine::Ref<Quenlo::Monetizations::InterstitialAd>> rewardedInterstitialAds;
};

}  // namespace Quenlo::Tillbrook::Cameras
