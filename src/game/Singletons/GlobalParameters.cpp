/*
 * Describes the market's tuning records to the engine schema, answers the customer-wave queries
 * and finds the GlobalParameters asset. Each record's Describe pairs field names with members, and
 * GlobalParameters::Describe ties the records together as members of one asset. Wave queries go to
 * a shared rules object when one is set and otherwise to stored fields, so callers should use the
 * methods and not read those fields directly. GetInstance looks among loaded assets first, then in
 * the content, and creates an asset last.
 */
#include "src/game/Singletons/GlobalParameters.h"

#include <algorithm>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/QenVectorExtensions.h"

namespace Quenlo::Tillbrook::Singletons {

// The names are plain strings that the compiler does not check against the members. A new member
// stays out of the schema until it gets a line here, and renaming a member leaves its schema name
// as it was.
void PlayerParameters::Describe(engine::Schema<PlayerParameters>& s) {
    using P = PlayerParameters;
    s.Field("canOnlyGrabDuringClosedPhase", &P::canOnlyGrabDuringClosedPhase)
        .Field("maxItemsOnHand", &P::maxItemsOnHand)
        .Field("movingSpeed", &P::movingSpeed)
        .Field("movingSpeedWhileGrabbing", &P::movingSpeedWhileGrabbing)
        .Field("movingSpeedWhileCleaning", &P::movingSpeedWhileCleaning)
        .Field("acceleration", &P::acceleration)
        .Field("rotationSpeed", &P::rotationSpeed)
        .Field("rotationSpeedWhileCleaning", &P::rotationSpeedWhileCleaning)
        .Field("gravity", &P::gravity)
        .Field("boostAddedSpeed", &P::boostAddedSpeed)
        .Field("boostSecondsDelay", &P::boostSecondsDelay)
        .Field("timeToGrab", &P::timeToGrab)
        .Field("grabRange", &P::grabRange)
        .Field("grabAngle", &P::grabAngle)
        .Field("grabPickupDelay", &P::grabPickupDelay)
        .Field("throwForce", &P::throwForce)
        .Field("throwUpwardsModifier", &P::throwUpwardsModifier)
        .Field("throwDelay", &P::throwDelay)
        .Field("throwRecoveryTime", &P::throwRecoveryTime)
        .Field("grabCollisionLayers", &P::grabCollisionLayers)
        .Field("grabBlockingLayers", &P::grabBlockingLayers)
        .Field("interactWithLayers", &P::interactWithLayers);
}

// The three layer fields in this record and the player's are described as plain unsigned integers,
// like the other numbers; nothing here marks them as layers.
void ShelfParameters::Describe(engine::Schema<ShelfParameters>& s) {
    using P = ShelfParameters;
    s.Field("canOnlyFillDuringClosedPhase", &P::canOnlyFillDuringClosedPhase)
        .Field("checkForItemInHand", &P::checkForItemInHand)
        .Field("boostEndsIfShelfIsEmpty", &P::boostEndsIfShelfIsEmpty)
        .Field("maxBoostedShelvesAtOnce", &P::maxBoostedShelvesAtOnce)
        .Field("randomTimeToEnableMinMax", &P::randomTimeToEnableMinMax)
        .Field("boostAutoFillSpeed", &P::boostAutoFillSpeed)
        .Field("boostEffectMaxDuration", &P::boostEffectMaxDuration)
        .Field("showWarningIconThreshold", &P::showWarningIconThreshold)
        .Field("tutorialWarningIconThreshold", &P::tutorialWarningIconThreshold)
        .Field("boxToShelfAnimationDuration", &P::boxToShelfAnimationDuration)
        .Field("shelfToCustomerAnimationDuration", &P::shelfToCustomerAnimationDuration)
        .Field("interactionAreaBlockingLayers", &P::interactionAreaBlockingLayers)
        .Field("customerLayers", &P::customerLayers);
}

void NpcParameters::Describe(engine::Schema<NpcParameters>& s) {
    using P = NpcParameters;
    s.Field("secondsTimeoutBeforeNextStepInJob", &P::secondsTimeoutBeforeNextStepInJob)
        .Field("shelvesPercentageTriggerFillJob", &P::shelvesPercentageTriggerFillJob)
        .Field("shelfFillPerSecond", &P::shelfFillPerSecond)
        .Field("secondsBetweenTasks", &P::secondsBetweenTasks)
        .Field("trashJobCooldown", &P::trashJobCooldown)
        .Field("timeToCleanPuddle", &P::timeToCleanPuddle)
        .Field("helperAcceleration", &P::helperAcceleration)
        .Field("helperRotationSpeed", &P::helperRotationSpeed);
}

void GrabbableParameters::Describe(engine::Schema<GrabbableParameters>& s) {
    using P = GrabbableParameters;
    s.Field("amountOfProductInBoxes", &P::amountOfProductInBoxes)
        .Field("flyToStackAnimationDuration", &P::flyToStackAnimationDuration)
        .Field("stackReajustAnimationDuration", &P::stackReajustAnimationDuration);
}

void CashierParameters::Describe(engine::Schema<CashierParameters>& s) {
    using P = CashierParameters;
    s.Field("baseTimePerCustomer", &P::baseTimePerCustomer)
        .Field("speedMultiplierForPlayer", &P::speedMultiplierForPlayer)
        .Field("secondsIdleBeforePayoutIsGiven", &P::secondsIdleBeforePayoutIsGiven)
        .Field("customersOnQueueWarningThreshold", &P::customersOnQueueWarningThreshold);
}

void ExpansionParameters::Describe(engine::Schema<ExpansionParameters>& s) {
    s.Field("disableExpansionsOnOpenPhase", &ExpansionParameters::disableExpansionsOnOpenPhase)
        .Field("delayedExpansionDuration", &ExpansionParameters::delayedExpansionDuration);
}

// Used for the elements of spawnDelayPresets, so a change here alters the shape of every preset in
// the list.
void CustomerFlowSpeed::Describe(engine::Schema<CustomerFlowSpeed>& s) {
    s.Field("spawnDelay", &CustomerFlowSpeed::spawnDelay).Field("movingSpeed", &CustomerFlowSpeed::movingSpeed);
}

// The schema holds more than designer input: the last-computed fields, such as customersPerWave
// and maxAmountCustomers, are described as well. The static rules pointer is not, so it has to be
// set in code through SetRules.
void CustomerSpawnWaves::Describe(engine::Schema<CustomerSpawnWaves>& s) {
    using P = CustomerSpawnWaves;
    s.Field("onlySpawnCustomersOnOpenPhase", &P::onlySpawnCustomersOnOpenPhase)
        .Field("selectedSpawnDelayPreset", &P::selectedSpawnDelayPreset)
        .Field("spawnDelayPresets", &P::spawnDelayPresets)
        .Field("minAmountCustomersInMarket", &P::minAmountCustomersInMarket)
        .Field("baseMaxAmountCustomers", &P::baseMaxAmountCustomers)
        .Field("extraMaxCustomersPerShelf", &P::extraMaxCustomersPerShelf)
        .Field("shelfFillThresholdForExtraCustomer", &P::shelfFillThresholdForExtraCustomer)
        .Field("baseCustomerWavesPerDay", &P::baseCustomerWavesPerDay)
        .Field("baseCustomersPerWave", &P::baseCustomersPerWave)
        .Field("extraWavesPerExpansion", &P::extraWavesPerExpansion)
        .Field("extraCustomersPerShelf", &P::extraCustomersPerShelf)
        .Field("doubleWaveOfferTimeout", &P::doubleWaveOfferTimeout)
        .Field("shelvesFullPercentageToShowOffer", &P::shelvesFullPercentageToShowOffer)
        .Field("extraCustomersMultiplier", &P::extraCustomersMultiplier)
        .Field("customSpawnDelayForDoubleWave", &P::customSpawnDelayForDoubleWave)
        .Field("customersPerWave", &P::customersPerWave)
        .Field("wavesPerDay", &P::wavesPerDay)
        .Field("totalCustomersPerDay", &P::totalCustomersPerDay)
        .Field("customerWaveMultiplier", &P::customerWaveMultiplier)
        .Field("shelvesAboveThreshold", &P::shelvesAboveThreshold)
        .Field("minAmountCustomers", &P::minAmountCustomers)
        .Field("maxAmountCustomers", &P::maxAmountCustomers);
}

// Draws from the selected preset's delay range at each call, so two calls in a row may give
// different delays. Callers should keep the result for as long as they wait on it.
float CustomerSpawnWaves::RandomSpawnDelay() const {
    // Must come before the clamp: with no presets the last index would be -1, which leaves
    // std::clamp with its bounds reversed and the list with nothing to index.
    if (spawnDelayPresets.empty()) return 1.f;
    auto last = static_cast<int32_t>(spawnDelayPresets.size()) - 1;
    // An index outside the list falls back to the nearest end. With two presets, last is 1, so a
    // selection of 5 uses preset 1 and a selection of -3 uses preset 0.
    auto index = std::clamp(selectedSpawnDelayPreset, 0, last);
    return QenVector2Extensions::RandomFloatMinMax(spawnDelayPresets[static_cast<size_t>(index)].spawnDelay);
}

// Ignores the selected preset and draws from the range set aside for double waves, so no index or
// empty-list check is needed.
float CustomerSpawnWaves::RandomSpawnDelayDoubleWave() const {
    return QenVector2Extensions::RandomFloatMinMax(customSpawnDelayForDoubleWave);
}

// Not const, because the rules receive this record by mutable reference and store their result in
// it. The fallback branch changes nothing and returns whatever the field holds, 0 by default.
int32_t CustomerSpawnWaves::ShelvesAboveThreshold() {
    return rules ? rules->ShelvesAboveThreshold(*this) : shelvesAboveThreshold;
}

int32_t CustomerSpawnWaves::MinAmountCustomers() {
    return rules ? rules->MinAmountCustomers(*this) : minAmountCustomers;
}

// The cap comes from the rules and not from baseMaxAmountCustomers directly. Without rules the
// answer is the stored maxAmountCustomers, so a fresh record gives 0 here even though its base
// value is 4.
int32_t CustomerSpawnWaves::MaxAmountCustomers() {
    return rules ? rules->MaxAmountCustomers(*this) : maxAmountCustomers;
}

// Const, unlike the other forwarded queries: it has no last-computed field to update. That also
// leaves no earlier result to return, so without rules the extra is 0.
int32_t CustomerSpawnWaves::ExtraCustomersFromShelves() const {
    return rules ? rules->ExtraCustomersFromShelves(*this) : 0;
}

int32_t CustomerSpawnWaves::CustomersPerWave() { return rules ? rules->CustomersPerWave(*this) : customersPerWave; }

int32_t CustomerSpawnWaves::WavesPerDay() { return rules ? rules->WavesPerDay(*this) : wavesPerDay; }

// The total is asked of the rules as a value of its own; it is not multiplied here from
// WavesPerDay and CustomersPerWave. Without rules the three stored fields are independent and need
// not agree.
int32_t CustomerSpawnWaves::TotalCustomersPerDay() {
    return rules ? rules->TotalCustomersPerDay(*this) : totalCustomersPerDay;
}

// The floor is applied on reading too, because the field is public and described in the schema and
// so can be filled without the setter. A stored 0.5 reads as 1, while 2.5 reads as 2.5. The stored
// value is left alone.
float CustomerSpawnWaves::CustomerWaveMultiplier() const { return std::max(1.f, customerWaveMultiplier); }

// Values below 1 are stored as 1, so a multiplier can enlarge waves but not shrink them. Passing 1
// or less therefore resets it.
void CustomerSpawnWaves::SetCustomerWaveMultiplier(float value) { customerWaveMultiplier = std::max(1.f, value); }

void BoxesSpawnInfo::Describe(engine::Schema<BoxesSpawnInfo>& s) {
    s.Field("timeToSpawnNewBox", &BoxesSpawnInfo::timeToSpawnNewBox).Field("boxLayers", &BoxesSpawnInfo::boxLayers);
}

// Each phase has its own ignore flag and duration, described separately, so one phase can be tuned
// without touching the other.
void TimerAndPhasesParameters::Describe(engine::Schema<TimerAndPhasesParameters>& s) {
    using P = TimerAndPhasesParameters;
    s.Field("startingMarketPhase", &P::startingMarketPhase)
        .Field("timerUpdateMethod", &P::timerUpdateMethod)
        .Field("allowOpenMarketAtShelvesFullPercent", &P::allowOpenMarketAtShelvesFullPercent)
        .Field("closedPhaseIgnoresTimer", &P::closedPhaseIgnoresTimer)
        .Field("closedPhaseDuration", &P::closedPhaseDuration)
        .Field("openPhaseIgnoresTimer", &P::openPhaseIgnoresTimer)
        .Field("openPhaseDuration", &P::openPhaseDuration);
}

void DirtMechanicParameters::Describe(engine::Schema<DirtMechanicParameters>& s) {
    using P = DirtMechanicParameters;
    s.Field("noDirtSpawnsDuringTutorial", &P::noDirtSpawnsDuringTutorial)
        .Field("dirtOnlySpawnsDuringClosedMarket", &P::dirtOnlySpawnsDuringClosedMarket)
        .Field("maxAreasClosedOffAtOnce", &P::maxAreasClosedOffAtOnce)
        .Field("minTimeBeforeSpawnNewDirt", &P::minTimeBeforeSpawnNewDirt)
        .Field("maxTimeBeforeSpawnNewDirt", &P::maxTimeBeforeSpawnNewDirt)
        .Field("coinsForCleaningSpot", &P::coinsForCleaningSpot)
        .Field("spotsRemovedRequiredPercentage", &P::spotsRemovedRequiredPercentage)
        .Field("cleanerForwardOffset", &P::cleanerForwardOffset)
        .Field("shrinkAnimationDuration", &P::shrinkAnimationDuration)
        .Field("delayBeforePuddleDisabled", &P::delayBeforePuddleDisabled);
}

// Each entry is a whole record with a Describe of its own. A new feature record needs both that
// method and a line here, or its values stay outside the asset's schema.
void GlobalParameters::Describe(engine::Schema<GlobalParameters>& s) {
    using P = GlobalParameters;
    s.Field("playerParameters", &P::playerParameters)
        .Field("shelfParameters", &P::shelfParameters)
        .Field("npcParameters", &P::npcParameters)
        .Field("grabbableParameters", &P::grabbableParameters)
        .Field("cashierParameters", &P::cashierParameters)
        .Field("expansionParameters", &P::expansionParameters)
        .Field("customerSpawnWaves", &P::customerSpawnWaves)
        .Field("boxesSpawnInfo", &P::boxesSpawnInfo)
        .Field("timerAndPhasesParameters", &P::timerAndPhasesParameters)
        .Field("dirtMechanicParameters", &P::dirtMechanicParameters)
        .Field("monetizationParameters", &P::monetizationParameters);
}

// The name matters only when no GlobalParameters asset is loaded yet. If one is, it is returned
// whatever name was asked for, so this cannot be used to choose between several assets.
GlobalParameters* GlobalParameters::GetInstance(const std::string& fileName) {
    auto& runtime = engine::Runtime::Current();
    if (auto* loaded = runtime.FindAsset<GlobalParameters>()) return loaded;
    // Reached only when nothing was loaded, so the log shows which name is about to be looked up
    // or created.
    engine::Log::Info(fileName);
    // Both a missing database service and a failed load fall through to the creation below, which
    // is why neither case returns null here.
    if (auto* database = runtime.FindService<engine::AssetDatabase>())
        if (auto* fromContent = database->Load<GlobalParameters>(fileName)) return fromContent;
    // The new asset carries the name that was asked for and the initialisers from the header.
    return runtime.CreateAsset<GlobalParameters>(fileName);
}

}  // namespace Quenlo::Tillbrook::Singletons

// Only the asset is registered as a type here. The records inside it are reached as its members,
// through their Describe methods.
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Singletons::GlobalParameters, "Quenlo.Tillbrook.Singletons.GlobalParameters",
                     engine::DataAsset)
