/*
 * Connects game events to virtual cameras, either by setting a camera's follow and look-at targets
 * or by switching it on and off. VcamBehavior aims once, at creation. The other behaviours
 * subscribe when created or started, act in their handlers, and unsubscribe in OnDestroy, because
 * the events belong to classes or ads that can outlive them. A missing camera makes a handler do
 * nothing to it.
 */
#include "src/game/Cameras/VcamAimers.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Cameras/VcamSimpleCutscene.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Interactables/DirtClumpBehavior.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Shelves/ShelfBoost.h"

namespace Quenlo::Tillbrook::Cameras {

// Looks the camera up on first use and keeps it, so a caller may ask before Awake has run. While
// none is found, each call searches again.
engine::VirtualCamera* VcamBehavior::Vcam() {
    if (!vcam) vcam.Reset(GetComponent<engine::VirtualCamera>());
    return vcam.Get();
}

void VcamBehavior::Awake() {
    auto* player = Player::PlayerManager::Instance();
    auto* camera = Vcam();
    // There is no later retry: the player manager has to exist when this Awake runs, or the camera
    // keeps the targets it had.
    if (!player || !camera) return;
    if (followsPlayer) camera->SetFollow(&player->Owner().GetTransform());
    if (looksAtPlayer) camera->SetLookAt(&player->Owner().GetTransform());
}

void VcamBehavior::Describe(engine::Schema<VcamBehavior>& s) {
    s.Field("followsPlayer", &VcamBehavior::followsPlayer).Field("looksAtPlayer", &VcamBehavior::looksAtPlayer);
}

void VcamPointToRichCustomer::Awake() {
    Customers::Customer::OnAnySpawned.Add(this, &VcamPointToRichCustomer::OnAnySpawned);
}

void VcamPointToRichCustomer::OnDestroy() {
    Customers::Customer::OnAnySpawned.Remove(this, &VcamPointToRichCustomer::OnAnySpawned);
}

void VcamPointToRichCustomer::OnAnySpawned(Customers::Customer* customer) {
    auto* camera = RequiredComponent();
    // Ordinary customers leave the camera alone, so it stays on the last rich one until another
    // spawns.
    if (!customer || customer->IsDestroying() || !customer->IsRich() || !camera) return;
    // A flag that is off leaves that target as it is and does not clear it.
    if (followCustomer) camera->SetFollow(&customer->Owner().GetTransform());
    if (lookAtCustomer) camera->SetLookAt(&customer->Owner().GetTransform());
}

void VcamPointToRichCustomer::Describe(engine::Schema<VcamPointToRichCustomer>& s) {
    s.Field("followCustomer", &VcamPointToRichCustomer::followCustomer)
        .Field("lookAtCustomer", &VcamPointToRichCustomer::lookAtCustomer);
}

void BoostShelfCamera::Awake() {
    // The cutscene comes from this object, while vcam is assigned separately and may sit
    // elsewhere.
    vcamSimpleCutscene.Reset(GetComponent<VcamSimpleCutscene>());
    Shelves::ShelfBoost::OnShelfBoosted.Add(this, &BoostShelfCamera::OnShelfBoosted);
}

void BoostShelfCamera::OnDestroy() {
    Shelves::ShelfBoost::OnShelfBoosted.Remove(this, &BoostShelfCamera::OnShelfBoosted);
}

void BoostShelfCamera::OnShelfBoosted(Shelves::ShelfBoost* boost) {
    if (!boost) return;
    // The camera is aimed before the cutscene starts, so the first shot already shows the boosted
    // shelf. Camera and cutscene are each optional: one works without the other.
    if (auto* camera = vcam.Get()) {
        camera->SetFollow(&boost->Owner().GetTransform());
        camera->SetLookAt(&boost->Owner().GetTransform());
    }
    // A boost during a running cutscene ends that one and starts it afresh, unless the cutscene is
    // set to play only once.
    if (auto* cutscene = vcamSimpleCutscene.Get()) cutscene->StartCutscene();
}

void BoostShelfCamera::Describe(engine::Schema<BoostShelfCamera>& s) { s.Field("vcam", &BoostShelfCamera::vcam); }

// Subscribes in Awake and keeps listening until destroyed, because the handlers switch only the
// camera component and leave this behaviour as it is.
void VcamActivateDuringCleaning::Awake() {
    Interactables::DirtClumpBehavior::OnPlayerCleaning.Add(this, &VcamActivateDuringCleaning::EnableVcam);
    Interactables::DirtClumpBehavior::OnPlayerStoppedCleaning.Add(this, &VcamActivateDuringCleaning::DisableVcam);
}

void VcamActivateDuringCleaning::OnDestroy() {
    Interactables::DirtClumpBehavior::OnPlayerCleaning.Remove(this, &VcamActivateDuringCleaning::EnableVcam);
    Interactables::DirtClumpBehavior::OnPlayerStoppedCleaning.Remove(this, &VcamActivateDuringCleaning::DisableVcam);
}

void VcamActivateDuringCleaning::EnableVcam() {
    if (auto* camera = RequiredComponent()) camera->SetEnabled(true);
}

void VcamActivateDuringCleaning::DisableVcam() {
    if (auto* camera = RequiredComponent()) camera->SetEnabled(false);
}

void VcamCloseUp::Start() {
    // The ads are read once. One that joins the hub after this Start does not switch the camera
    // off when it ends.
    if (auto* hub = Quenlo::Monetizations::MonetizationAnchor::GetMonetization())
        for (auto* ad : hub->GetRewardedInterstitialAds()) {
            // Kept so that OnDestroy unsubscribes from these same ads without asking the hub
            // again.
            rewardedInterstitialAds.emplace_back(ad);
            ad->OnEnd.Add(this, &VcamCloseUp::DisableVcam);
        }
    Ads::MonetizationHelper::OnShowRewardablePopup.Add(this, &VcamCloseUp::EnableVcam);
}

void VcamCloseUp::OnDestroy() {
    // An ad that is already gone gives null here and is skipped.
    for (auto& ad : rewardedInterstitialAds)
        if (auto* a = ad.Get()) a->OnEnd.Remove(this, &VcamCloseUp::DisableVcam);
    Ads::MonetizationHelper::OnShowRewardablePopup.Remove(this, &VcamCloseUp::EnableVcam);
}

// Runs when the rewardable popup shows; the end of one of the collected ads brings the matching
// DisableVcam.
void VcamCloseUp::EnableVcam() {
    if (auto* camera = RequiredComponent()) camera->SetEnabled(true);
}

void VcamCloseUp::DisableVcam() {
    if (auto* camera = RequiredComponent()) camera->SetEnabled(false);
}

}  // namespace Quenlo::Tillbrook::Cameras

// The types built on RequiresComponent are also registered with engine::Behaviour as their base,
// not with that template.
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::VcamBehavior, "Quenlo.Tillbrook.Cameras.VcamBehavior",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::VcamPointToRichCustomer,
                     "Quenlo.Tillbrook.Cameras.VcamPointToRichCustomer", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::VcamActivateDuringCleaning,
                     "Quenlo.Tillbrook.Cameras.VcamActivateDuringCleaning", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::BoostShelfCamera, "Quenlo.Tillbrook.Cameras.BoostShelfCamera",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cameras::VcamCloseUp, "Quenlo.Tillbrook.Cameras.VcamCloseUp", engine::Behaviour)
