// Every number that tunes a market scene: one data asset of plain records, one per feature. Readers go
// through SceneParameters::GetSceneParameters() at the moment they need a value, so edits apply at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Schema.h"
#include "src/game/Singletons/EMarketPhase.h"
#include "src/game/Singletons/MonetizationParameters.h"

namespace Quenlo::Tillbrook::Singletons {

// Plain values with no logic of their own. The initialisers are what an asset holds when
// GlobalParameters::GetInstance has to create one.
struct PlayerParameters {
    bool canOnlyGrabDuringClosedPhase = false;
    int32_t maxItemsOnHand = 50;
    // The three moving speeds are separate values and not factors of one another. Raising this one
    // from 10 to 12 leaves the other two at 8.
    float movingSpeed = 10.f;
    float movingSpeedWhileGrabbing = 8.f;
    float movingSpeedWhileCleaning = 8.f;
    float acceleration = 20.f;
    float rotationSpeed = 180.f;
    float rotationSpeedWhileCleaning = 60.f;
    float gravity = 10.f;
    float boostAddedSpeed = 1.f;
    float boostSecondsDelay = 2.5f;
    float timeToGrab = 0.5f;
    float grabRange = 0.5f;
    float grabAngle = 90.f;
    float grabPickupDelay = 0.5f;
    // The four throw values start at 0, unlike the speeds and grab values above, so a created
    // asset has no throw tuning until someone sets it.
    float throwForce = 0.f;
    float throwUpwardsModifier = 0.f;
    float throwDelay = 0.f;
    float throwRecoveryTime = 0.f;
    // Layer fields start with no bits set, here and in the shelf and box records. A created asset
    // therefore names no layers, and real values have to come from asset data or code.
    uint32_t grabCollisionLayers = 0;
    uint32_t grabBlockingLayers = 0;
    uint32_t interactWithLayers = 0;

    static void Describe(engine::Schema<PlayerParameters>& s);
};

struct ShelfParameters {
    bool canOnlyFillDuringClosedPhase = false;
    bool checkForItemInHand = true;
    bool boostEndsIfShelfIsEmpty = false;
    int32_t maxBoostedShelvesAtOnce = 1;
    // Both ends of the range sit in one vector. At the default the two are equal, so the range has
    // no width.
    engine::Vec2 randomTimeToEnableMinMax{1.f, 1.f};
    float boostAutoFillSpeed = 0.f;
    float boostEffectMaxDuration = 60.f;
    int32_t showWarningIconThreshold = 100;
    int32_t tutorialWarningIconThreshold = 99;
    float boxToShelfAnimationDuration = 0.2f;
    float shelfToCustomerAnimationDuration = 0.2f;
    uint32_t interactionAreaBlockingLayers = 0;
    uint32_t customerLayers = 0;

    static void Describe(engine::Schema<ShelfParameters>& s);
};

struct NpcParameters {
    float secondsTimeoutBeforeNextStepInJob = 10.f;
    // A whole number, so a threshold between two integers, such as 20.5, cannot be expressed.
    int32_t shelvesPercentageTriggerFillJob = 20;
    float shelfFillPerSecond = 1.f;
    float secondsBetweenTasks = 1.f;
    float trashJobCooldown = 8.f;
    float timeToCleanPuddle = 1.f;
    float helperAcceleration = 20.f;
    float helperRotationSpeed = 360.f;

    static void Describe(engine::Schema<NpcParameters>& s);
};

struct GrabbableParameters {
    int32_t amountOfProductInBoxes = 1000;
    float flyToStackAnimationDuration = 0.5f;
    float stackReajustAnimationDuration = 0.1f;

    static void Describe(engine::Schema<GrabbableParameters>& s);
};

struct CashierParameters {
    float baseTimePerCustomer = 1.f;
    float speedMultiplierForPlayer = 10.f;
    float secondsIdleBeforePayoutIsGiven = 0.f;
    int32_t customersOnQueueWarningThreshold = 1;

    static void Describe(engine::Schema<CashierParameters>& s);
};

// Settings for how expansions behave in a scene; their prices are kept apart, in ExpansionSet.
struct ExpansionParameters {
    bool disableExpansionsOnOpenPhase = false;
    float delayedExpansionDuration = 0.7f;

    static void Describe(engine::Schema<ExpansionParameters>& s);
};

// Spawn pacing and walking speed of one preset.
struct CustomerFlowSpeed {
    // The two ends of the range that RandomSpawnDelay hands to RandomFloatMinMax. Keep x at or
    // below y.
    engine::Vec2 spawnDelay{1.f, 1.f};
    float movingSpeed = 5.f;

    // Spelled out because the constructor below would otherwise suppress the implicit default one.
    CustomerFlowSpeed() = default;
    // The first two arguments form the delay range and the third is the walking speed: (1, 3, 5)
    // means a range from 1 to 3 and a speed of 5.
    CustomerFlowSpeed(float x, float y, float speed) : spawnDelay(x, y), movingSpeed(speed) {}
    static void Describe(engine::Schema<CustomerFlowSpeed>& s);
};

// Declared early because the interface below names this struct, while the struct itself holds a
// pointer to the interface.
struct CustomerSpawnWaves;

// The wave and cap rules over the designer values: they read the current shelves and expansions, so they
// belong to the customers' side, which sets them (CustomerSpawnWaves::SetRules).
class ICustomerWaveRules {
public:
    virtual ~ICustomerWaveRules() = default;
    // An implementation should read the fields of `waves`, not call the method of the same name on
    // it: that method forwards straight back here and the two would call each other without end.
    virtual int32_t ShelvesAboveThreshold(CustomerSpawnWaves& waves) const = 0;
    virtual int32_t MinAmountCustomers(CustomerSpawnWaves& waves) const = 0;
    virtual int32_t MaxAmountCustomers(CustomerSpawnWaves& waves) const = 0;
    // Takes a const record, so unlike the other rules it has no result to write back.
    virtual int32_t ExtraCustomersFromShelves(const CustomerSpawnWaves& waves) const = 0;
    virtual int32_t CustomersPerWave(CustomerSpawnWaves& waves) const = 0;
    virtual int32_t WavesPerDay(CustomerSpawnWaves& waves) const = 0;
    virtual int32_t TotalCustomersPerDay(CustomerSpawnWaves& waves) const = 0;
};

// Designer values of the customer waves. Each computed property forwards to the rules, which recompute
// from the current shelves and expansions on every read and write the result into the last-computed
// fields (never read back as inputs); without rules a property reads its last-computed field.
struct CustomerSpawnWaves {
    bool onlySpawnCustomersOnOpenPhase = true;
    // Index into spawnDelayPresets. RandomSpawnDelay clamps it at each draw, so a value left too
    // high after presets are removed still picks the last one; code that indexes the list itself
    // needs its own check.
    int32_t selectedSpawnDelayPreset = 0;
    // One preset by default, with a delay range of 1 to 1 and a speed of 5. The list may be
    // emptied: RandomSpawnDelay then returns 1.
    std::vector<CustomerFlowSpeed> spawnDelayPresets{CustomerFlowSpeed(1.f, 1.f, 5.f)};
    int32_t minAmountCustomersInMarket = 0;
    int32_t baseMaxAmountCustomers = 4;
    int32_t extraMaxCustomersPerShelf = 1;
    int32_t shelfFillThresholdForExtraCustomer = 85;
    int32_t baseCustomerWavesPerDay = 1;
    int32_t baseCustomersPerWave = 4;
    int32_t extraWavesPerExpansion = 0;
    int32_t extraCustomersPerShelf = 1;
    float doubleWaveOfferTimeout = 60.f;
    int32_t shelvesFullPercentageToShowOffer = 90;
    float extraCustomersMultiplier = 2.f;
    // Has no link to the presets: selecting another preset leaves the double-wave range unchanged.
    engine::Vec2 customSpawnDelayForDoubleWave{1.f, 1.f};
    // The first of the last-computed fields. Setting it by hand has an effect only while no rules
    // are set, since the rules overwrite it on the next read.
    int32_t customersPerWave = 0;
    int32_t wavesPerDay = 0;
    int32_t totalCustomersPerDay = 0;
    // Sits among the last-computed fields but is not one of them: the rules are not asked for it.
    // Go through the accessors, which keep it at 1 or more.
    float customerWaveMultiplier = 1.f;
    int32_t shelvesAboveThreshold = 0;
    int32_t minAmountCustomers = 0;
    int32_t maxAmountCustomers = 0;

    float RandomSpawnDelay() const;
    float RandomSpawnDelayDoubleWave() const;
    int32_t ShelvesAboveThreshold();
    int32_t MinAmountCustomers();
    int32_t MaxAmountCustomers();
    int32_t ExtraCustomersFromShelves() const;
    int32_t CustomersPerWave();
    int32_t WavesPerDay();
    int32_t TotalCustomersPerDay();
    float CustomerWaveMultiplier() const;
    void SetCustomerWaveMultiplier(float value);

    // Replaces the rules for every record at once. Passing null brings back the stored-field
    // fallback. Only the pointer is kept, so the object must stay alive until it is replaced or
    // cleared.
    static void SetRules(const ICustomerWaveRules* value) { rules = value; }

    static void Describe(engine::Schema<CustomerSpawnWaves>& s);

private:
    // Shared by all instances and not owned: nothing here deletes it.
    static inline const ICustomerWaveRules* rules = nullptr;
};

struct BoxesSpawnInfo {
    float timeToSpawnNewBox = 1.f;
    uint32_t boxLayers = 0;

    static void Describe(engine::Schema<BoxesSpawnInfo>& s);
};

struct TimerAndPhasesParameters {
    // The phase a scene is configured to begin in. The durations and ignore flags below exist once
    // for each phase, so changing this does not call for changing them.
    EMarketPhase startingMarketPhase = EMarketPhase::Closed;
    EUpdateMethod timerUpdateMethod = EUpdateMethod::PerFrame;
    // The default of 100 puts this on a 0 to 100 scale, unlike
    // ExpansionManager::ExpansionsBoughtPercentage, where 1 means all. Convert before comparing
    // the two.
    float allowOpenMarketAtShelvesFullPercent = 100.f;
    bool closedPhaseIgnoresTimer = true;
    float closedPhaseDuration = 20.f;
    bool openPhaseIgnoresTimer = true;
    float openPhaseDuration = 20.f;

    static void Describe(engine::Schema<TimerAndPhasesParameters>& s);
};

struct DirtMechanicParameters {
    bool noDirtSpawnsDuringTutorial = true;
    bool dirtOnlySpawnsDuringClosedMarket = false;
    int32_t maxAreasClosedOffAtOnce = 1;
    // The range is held in two separate fields, and the record does not order them. When raising
    // this above 100, raise the maximum too.
    float minTimeBeforeSpawnNewDirt = 20.f;
    float maxTimeBeforeSpawnNewDirt = 100.f;
    int32_t coinsForCleaningSpot = 10;
    float spotsRemovedRequiredPercentage = 95.f;
    float cleanerForwardOffset = 1.5f;
    float shrinkAnimationDuration = 0.2f;
    float delayBeforePuddleDisabled = 0.5f;

    static void Describe(engine::Schema<DirtMechanicParameters>& s);
};

class GlobalParameters : public engine::DataAsset {
public:
    // GetInstance passes the name it receives on unchanged; it does not put this folder in front
    // of it.
    static inline const std::string DefaultFolderPath = "content/assets";
    static inline const std::string DefaultFilename = "DefaultGlobalParameters";

    // The types are qualified because the accessors below reuse their names. Inside the class a
    // bare PlayerParameters means the method, not the struct.
    Singletons::PlayerParameters playerParameters;
    Singletons::ShelfParameters shelfParameters;
    Singletons::NpcParameters npcParameters;
    Singletons::GrabbableParameters grabbableParameters;
    Singletons::CashierParameters cashierParameters;
    Singletons::ExpansionParameters expansionParameters;
    Singletons::CustomerSpawnWaves customerSpawnWaves;
    Singletons::BoxesSpawnInfo boxesSpawnInfo;
    Singletons::TimerAndPhasesParameters timerAndPhasesParameters;
    Singletons::DirtMechanicParameters dirtMechanicParameters;
    // The one record declared outside this header, in the Ads namespace.
    Ads::MonetizationParameters monetizationParameters;

    // The accessors return references to the live records, so a write through one changes the
    // asset itself and the next reader sees it. Copy the record if you need values that hold
    // still. A reference is valid only as long as the asset is.
    Singletons::PlayerParameters& PlayerParameters() { return playerParameters; }
    Singletons::ShelfParameters& ShelfParameters() { return shelfParameters; }
    Singletons::NpcParameters& NpcParameters() { return npcParameters; }
    Singletons::GrabbableParameters& GrabbableParameters() { return grabbableParameters; }
    Singletons::CashierParameters& CashierParameters() { return cashierParameters; }
    Singletons::ExpansionParameters& ExpansionParameters() { return expansionParameters; }
    Singletons::CustomerSpawnWaves& CustomerSpawnWaves() { return customerSpawnWaves; }
    Singletons::BoxesSpawnInfo& BoxesSpawnInfo() { return boxesSpawnInfo; }
    Singletons::TimerAndPhasesParameters& TimerAndPhasesParameters() { return timerAndPhasesParameters; }
    Singletons::DirtMechanicParameters& DirtMechanicParameters() { return dirtMechanicParameters; }
    Ads::MonetizationParameters& MonetizationParameters() { return monetizationParameters; }

    // The first loaded asset; else the asset of that name in the content; else a fresh one with defaults.
    // Never nothing.
    static GlobalParameters* GetInstance(const std::string& fileName);

    static void Describe(engine::Schema<GlobalParameters>& s);
};

}  // namespace Quenlo::Tillbrook::Singletons
