/*
 * Runs one dirt puddle from its appearance to its reward. Enabling gathers the dirt bits and
 * restores the scale; the bits then report back through RemoveDirtBit as they vanish, and once few
 * enough are left CleanUp pays, shrinks the puddle and switches it off. OnDisable is what
 * announces the cleaning. Meanwhile the trigger callbacks track the player and keep the cleaner in
 * front of them, sharing player and playerCleaningHere with OnDisable.
 */
#include "src/game/Interactables/DirtClumpBehavior.h"

#include <algorithm>

#include "engine/core/Types.h"
#include "src/Quenlo.Utils/QenSceneObjectExtensions.h"
#include "src/Quenlo.Utils/Routines/QenTransformExtensions.h"
#include "src/game/Interactables/DirtBit.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Interactables {

namespace {
constexpr const char* PlayerTag = "Player";
}

Singletons::DirtMechanicParameters& DirtClumpBehavior::DirtMechanicParams() {
    return Singletons::SceneParameters::GetSceneParameters().dirtMechanicParameters;
}

// Compares the bits left with the share that may stay. With 10 starting spots and 75 percent
// required, allowed is 10 * 0.25 = 2.5, so the puddle is clean at 2 bits but not at 3. An empty
// list is clean whatever the percentage.
bool DirtClumpBehavior::DirtSpotIsClean() const {
    if (dirtBits.empty()) return true;
    const float allowed =
        static_cast<float>(startingNumberOfSpots) * (1.f - DirtMechanicParams().spotsRemovedRequiredPercentage / 100.f);
    return static_cast<float>(dirtBits.size()) <= allowed;
}

// Falls back to the puddle's own object and stores that choice, so later calls and the shrinking
// work on the same transform.
engine::Transform& DirtClumpBehavior::VisualToScale() {
    if (!visualToScale) visualToScale.Reset(&Owner());
    return visualToScale->GetTransform();
}

// Recorded once, before CleanUp can shrink the visual to zero; OnEnable needs it to bring a reused
// puddle back to full size.
void DirtClumpBehavior::Awake() { startingScale = VisualToScale().LocalScale(); }

void DirtClumpBehavior::OnEnable() {
    VisualToScale().SetLocalScale(startingScale);
    dirtBits.clear();
    // Bits cleaned in an earlier round are inactive, so the search has to include them. The list
    // is rebuilt in full before any bit is switched on again.
    for (auto* bit : Owner().GetComponentsInChildren<DirtBit>(true)) dirtBits.emplace_back(bit);
    for (auto& bit : dirtBits)
        if (auto* b = bit.Get()) b->Owner().SetActive(true);
    playerCleaningHere = false;
    dirtAlreadyCleaned = false;
    cleanUpStarted = false;
    // The base for the percentage in DirtSpotIsClean; it stays fixed while dirtBits shrinks.
    startingNumberOfSpots = static_cast<int32_t>(dirtBits.size());
    StartRoutine(RaiseSpawnedNextFrame());
}

// Waiting a frame lets the code that switched the puddle on finish first. SpawnRandomDirtSpot, for
// one, has its visual and collider on before these events go out.
engine::Routine DirtClumpBehavior::RaiseSpawnedNextFrame() {
    co_await engine::NextFrame{};
    if (auto* channel = dirtSpawnedEvent.Get()) channel->Raise(this);
    OnDirtSpawned.Invoke();
    OnAnyDirtSpawned.Invoke(this);
}

// Called by the bits themselves as they are disabled or destroyed. A bit that is not in the list
// is no error: the call still prunes dead references and checks whether the puddle is clean.
void DirtClumpBehavior::RemoveDirtBit(DirtBit* bit) {
    auto it = std::find_if(dirtBits.begin(), dirtBits.end(), [bit](const auto& b) { return b.Get() == bit; });
    if (it != dirtBits.end()) dirtBits.erase(it);
    // A destroyed bit no longer reads as alive; drop it too so the count stays true.
    std::erase_if(dirtBits, [](const auto& b) { return !b; });
    // Bits that vanish during the shrinking must not start a second payout, which cleanUpStarted
    // prevents. Switching the puddle off also disables its bits, and the hierarchy check keeps
    // that from counting as cleaning.
    if (cleanUpStarted || !Owner().ActiveInHierarchy() || !DirtSpotIsClean()) return;
    cleanUpStarted = true;
    StartRoutine(CleanUp());
}

// Pays before the animation, so the reward does not depend on the shrinking running to its end.
// The cleaned events are not raised here; they follow from the disabling on the last line.
engine::Routine DirtClumpBehavior::CleanUp() {
    DeactivateCleaner();
    if (auto* channel = dirtAboutToBeCleanedEvent.Get()) channel->Raise(this);
    OnAboutToBeCleaned.Invoke();
    const auto& params = DirtMechanicParams();
    const int32_t coins = params.coinsForCleaningSpot;
    // With a reward of zero or less there is neither a gain nor a payout event nor a coin text.
    if (coins > 0) {
        if (auto* money = currency.Get()) money->Gain(coins);
        OnPayoutForCleaning.Invoke(coins);
        OnPlayCoinText.Invoke(coins);
    }
    co_await QenTransformExtensions::SmoothLocalScale(VisualToScale(), engine::Vec3(0.f),
                                                      params.shrinkAnimationDuration);
    co_await QenSceneObjectExtensions::WaitForSecondsLite(this, params.delayBeforePuddleDisabled);
    // Runs OnDisable, which tells the areas and other listeners that the puddle is gone.
    Owner().SetActive(false);
}

void DirtClumpBehavior::CleanInstantly() {
    // Each bit's disabling takes it out of the list, so walk a copy from the back.
    auto bits = dirtBits;
    for (auto it = bits.rbegin(); it != bits.rend(); ++it)
        if (auto* bit = it->Get()) bit->CleanBit();
}

void DirtClumpBehavior::OnDisable() {
    // A player still standing inside gets the stop event here, and clearing the flag first keeps
    // OnTriggerExit from repeating it.
    if (playerCleaningHere) {
        playerCleaningHere = false;
        DeactivateCleaner();
        OnPlayerStoppedCleaning.Invoke();
    }
    // Every disabling reports the puddle as cleaned, not only the one that ends CleanUp, but at
    // most once until OnEnable clears the flag.
    if (dirtAlreadyCleaned) return;
    dirtAlreadyCleaned = true;
    player.Reset();
    OnDirtCleaned.Invoke();
    if (auto* channel = dirtCleanedEvent.Get()) channel->Raise(this);
    OnAnyDirtCleaned.Invoke(this);
}

// Needs player to be set already, because PlaceCleaner does nothing without it. The particles are
// stopped before the move and restarted after it, so they begin at the new place.
void DirtClumpBehavior::ActivateCleaner() {
    if (auto* cleaner = cleanerObject.Get()) cleaner->SetEnabled(true);
    if (auto* visual = cleanerVisual.Get()) visual->SetActive(true);
    auto* particles = cleanerParticles.Get();
    if (particles) particles->Stop(true);
    PlaceCleaner();
    if (particles) particles->Play(true);
}

void DirtClumpBehavior::DeactivateCleaner() {
    if (auto* cleaner = cleanerObject.Get()) cleaner->SetEnabled(false);
    if (auto* visual = cleanerVisual.Get()) visual->SetActive(false);
}

void DirtClumpBehavior::PlaceCleaner() {
    auto* cleaner = cleanerObject.Get();
    auto* who = player.Get();
    if (!cleaner || !who) return;
    engine::Transform* turn = playerTurnLookup ? playerTurnLookup() : nullptr;
    if (!turn) turn = &who->GetTransform();
    // With the player at (2, 0, 3), facing (0, 0, 1) and an offset of 1.5, the cleaner lands at
    // (2, 0, 4.5).
    const engine::Vec3 at = turn->Position() + turn->Forward() * DirtMechanicParams().cleanerForwardOffset;
    cleaner->Owner().GetTransform().SetPosition(at);
    // The visual can be the same object as the cleaner, which has just been moved; only a separate
    // one needs its own move.
    if (auto* visual = cleanerVisual.Get(); visual && visual != &cleaner->Owner())
        visual->GetTransform().SetPosition(at);
}

void DirtClumpBehavior::Update() {
    if (player) PlaceCleaner();
}

void DirtClumpBehavior::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(PlayerTag)) return;
    // The first tagged collider is kept as the one to follow while the reference is alive; a
    // second one entering does not replace it.
    if (!player) player.Reset(&other.Owner());
    ActivateCleaner();
    playerCleaningHere = true;
    OnPlayerCleaning.Invoke();
}

void DirtClumpBehavior::OnTriggerStay(engine::Collider& other) {
    if (!other.Owner().CompareTag(PlayerTag)) return;
    // Picks the player up again if the reference was emptied while a tagged collider is still
    // inside, so that Update can go on placing the cleaner.
    if (!player) player.Reset(&other.Owner());
    OnAnyCleaning.Invoke(this);
}

void DirtClumpBehavior::OnTriggerExit(engine::Collider& other) {
    if (!other.Owner().CompareTag(PlayerTag)) return;
    player.Reset();
    DeactivateCleaner();
    // The disabling already told that the player stopped; the exit that follows it must not say it twice.
    if (!playerCleaningHere) return;
    playerCleaningHere = false;
    OnPlayerStoppedCleaning.Invoke();
}

// CleanInstantly is registered as a method besides the fields, so it can be reached by its name.
void DirtClumpBehavior::Describe(engine::Schema<DirtClumpBehavior>& s) {
    s.Field("currency", &DirtClumpBehavior::currency)
        .Field("dirtSpawnedEvent", &DirtClumpBehavior::dirtSpawnedEvent)
        .Field("dirtAboutToBeCleanedEvent", &DirtClumpBehavior::dirtAboutToBeCleanedEvent)
        .Field("dirtCleanedEvent", &DirtClumpBehavior::dirtCleanedEvent)
        .Field("cleanerObject", &DirtClumpBehavior::cleanerObject)
        .Field("cleanerParticles", &DirtClumpBehavior::cleanerParticles)
        .Field("cleanerVisual", &DirtClumpBehavior::cleanerVisual)
        .Field("visualToScale", &DirtClumpBehavior::visualToScale)
        .Field("sector", &DirtClumpBehavior::sector);
    s.Method("CleanInstantly", &DirtClumpBehavior::CleanInstantly);
}

}  // namespace Quenlo::Tillbrook::Interactables

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Interactables::DirtClumpBehavior,
                     "Quenlo.Tillbrook.Interactables.DirtClumpBehavior", engine::Behaviour)
