// The ad policy's tuning record, one of the records of the scene's tuning asset.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Utils/QenVectorExtensions.h"
#include "src/Quenlo.Utils/Timers/Timer.h"

namespace Quenlo::Tillbrook::Ads {

// Holds plain values with their defaults. The setters store what they are given without a range
// check and raise no event, so a change reaches other code when that code next reads the value.
struct MonetizationParameters {
    // Empty by default, and without an accessor, so readers take the field itself and have to
    // allow for an empty reference.
    engine::Ref<Quenlo::Utils::CooldownTimer> interstitialAdTimer;
    bool callInterstitialsOnTimer = false;
    bool ittRequiresMarketOpen = false;
    // In seconds. SetInterstitialIntervalSeconds changes this number and nothing else: setting 30
    // leaves interstitialAdTimer as it was until other code passes the value on.
    float interstitial_interval_seconds = 60.f;
    // The trigger accessors do not take this flag into account. With it set,
    // InterstitialOpenMarketTrigger() still returns true by default, so a caller that wants both
    // rules has to test both.
    bool ignoreInterstitialEventTriggers = false;
    // This flag and the five after it are independent of each other, one per game event; switching
    // one off leaves the rest as they are.
    bool interstitial_openMarket_trigger = true;
    bool interstitial_rewardCleaning_trigger = true;
    bool interstitial_newExpansion_trigger = true;
    bool interstitial_newShelf_trigger = true;
    bool interstitial_hiredWorker_trigger = true;
    bool interstitial_upgradeWorker_trigger = true;
    int32_t maxSuitcasesAtOnce = 2;
    // In seconds. Suitcase::LifetimeTimer reads it once as its countdown begins, so a later change
    // affects new suitcases and not those already waiting. A value of 0 or below removes a
    // suitcase on the routine's first check.
    float suitcaseLifetime = 60.f;
    // The accessor returns the stored number as it is, 20 and not 0.2, so turning it into a
    // fraction is up to the caller.
    float expansionRvMoneyExpendedPercentage = 20.f;
    bool doubleWaveRvEnabled = true;
    // Unlike doubleWaveRvEnabled, this flag and the two after it have no accessor and are read as
    // fields.
    bool hireEmployeeRvEnabled = true;
    bool upgradeCashierRvEnabled = true;
    bool upgradeEmployeeRvEnabled = true;
    engine::Ref<Quenlo::Utils::CooldownTimer> rewardableIttAdTimer;
    bool rewardableBypassesAdShow = false;
    bool callRewardableIttOnTimer = false;
    bool rewarded_interstitial_trigger = true;
    // Read and written through RewardableInterstitialSeconds and its setter, whose names differ
    // from the field's; search for both when tracing its use. As with the other interval, setting
    // it does not touch the timer reference above.
    float rewarded_interstitial_seconds = 20.f;
    // The setter takes 0 and negative numbers too, so code that divides by this value has to cover
    // them itself.
    int32_t offerEveryXDays = 3;
    // x is the lower bound and y the upper one, in seconds. The two setters write one bound each
    // and do not compare them: moving from 80–140 to 150–200 by setting x first leaves 150 and 140
    // until y is set, so no draw should come in between.
    engine::Vec2 doubleWaveRandomCooldownMinMax{80.f, 140.f};

    // The accessors from here to CallRewardableIttOnTimer have no matching setter; those after
    // them come with one, apart from the random draw.
    bool InterstitialOpenMarketTrigger() const { return interstitial_openMarket_trigger; }
    bool InterstitialRewardCleaningTrigger() const { return interstitial_rewardCleaning_trigger; }
    bool InterstitialNewExpansionTrigger() const { return interstitial_newExpansion_trigger; }
    bool InterstitialNewShelfTrigger() const { return interstitial_newShelf_trigger; }
    bool InterstitialHiredWorkerTrigger() const { return interstitial_hiredWorker_trigger; }
    bool InterstitialUpgradeWorkerTrigger() const { return interstitial_upgradeWorker_trigger; }
    bool IgnoreInterstitialEventTriggers() const { return ignoreInterstitialEventTriggers; }
    bool CallInterstitialsOnTimer() const { return callInterstitialsOnTimer; }
    bool IttRequiresMarketOpen() const { return ittRequiresMarketOpen; }
    float ExpansionRvMoneyExpendedPercentage() const { return expansionRvMoneyExpendedPercentage; }
    bool DoubleWaveRvEnabled() const { return doubleWaveRvEnabled; }
    float SuitcaseLifetime() const { return suitcaseLifetime; }
    bool RewardableBypassesAdShow() const { return rewardableBypassesAdShow; }
    bool CallRewardableIttOnTimer() const { return callRewardableIttOnTimer; }

    float InterstitialIntervalSeconds() const { return interstitial_interval_seconds; }
    void SetInterstitialIntervalSeconds(float v) { interstitial_interval_seconds = v; }
    int32_t MaxSuitcasesAtOnce() const { return maxSuitcasesAtOnce; }
    void SetMaxSuitcasesAtOnce(int32_t v) { maxSuitcasesAtOnce = v; }
    bool RewardedInterstitialTrigger() const { return rewarded_interstitial_trigger; }
    void SetRewardedInterstitialTrigger(bool v) { rewarded_interstitial_trigger = v; }
    float RewardableInterstitialSeconds() const { return rewarded_interstitial_seconds; }
    void SetRewardableInterstitialSeconds(float v) { rewarded_interstitial_seconds = v; }
    int32_t OfferEveryXDays() const { return offerEveryXDays; }
    void SetOfferEveryXDays(int32_t v) { offerEveryXDays = v; }
    float DoubleWaveRandomCooldownMinMaxX() const { return doubleWaveRandomCooldownMinMax.x; }
    void SetDoubleWaveRandomCooldownMinMaxX(float v) { doubleWaveRandomCooldownMinMax.x = v; }
    float DoubleWaveRandomCooldownMinMaxY() const { return doubleWaveRandomCooldownMinMax.y; }
    void SetDoubleWaveRandomCooldownMinMaxY(float v) { doubleWaveRandomCooldownMinMax.y = v; }
    // Drawn anew at each read, both bounds included.
    float DoubleWaveRandomCooldown() const {
        // A caller that needs the same wait twice, say to show it and then to count it down, has
        // to keep the result.
        return QenVector2Extensions::RandomFloatMinMax(doubleWaveRandomCooldownMinMax);
    }

    // Pairs each of the record's fields with its name for the schema, in the order they are
    // declared. A new field needs its own entry here to be known to the schema, and the names are
    // plain strings, so renaming a member does not rename its entry.
    static void Describe(engine::Schema<MonetizationParameters>& s) {
        s.Field("interstitialAdTimer", &MonetizationParameters::interstitialAdTimer)
            .Field("callInterstitialsOnTimer", &MonetizationParameters::callInterstitialsOnTimer)
            .Field("ittRequiresMarketOpen", &MonetizationParameters::ittRequiresMarketOpen)
            .Field("interstitial_interval_seconds", &MonetizationParameters::interstitial_interval_seconds)
            .Field("ignoreInterstitialEventTriggers", &MonetizationParameters::ignoreInterstitialEventTriggers)
            .Field("interstitial_openMarket_trigger", &MonetizationParameters::interstitial_openMarket_trigger)
            .Field("interstitial_rewardCleaning_trigger", &MonetizationParameters::interstitial_rewardCleaning_trigger)
            .Field("interstitial_newExpansion_trigger", &MonetizationParameters::interstitial_newExpansion_trigger)
            .Field("interstitial_newShelf_trigger", &MonetizationParameters::interstitial_newShelf_trigger)
            .Field("interstitial_hiredWorker_trigger", &MonetizationParameters::interstitial_hiredWorker_trigger)
            .Field("interstitial_upgradeWorker_trigger", &MonetizationParameters::interstitial_upgradeWorker_trigger)
            .Field("maxSuitcasesAtOnce", &MonetizationParameters::maxSuitcasesAtOnce)
            .Field("suitcaseLifetime", &MonetizationParameters::suitcaseLifetime)
            .Field("expansionRvMoneyExpendedPercentage", &MonetizationParameters::expansionRvMoneyExpendedPercentage)
            .Field("doubleWaveRvEnabled", &MonetizationParameters::doubleWaveRvEnabled)
            .Field("hireEmployeeRvEnabled", &MonetizationParameters::hireEmployeeRvEnabled)
            .Field("upgradeCashierRvEnabled", &MonetizationParameters::upgradeCashierRvEnabled)
            .Field("upgradeEmployeeRvEnabled", &MonetizationParameters::upgradeEmployeeRvEnabled)
            .Field("rewardableIttAdTimer", &MonetizationParameters::rewardableIttAdTimer)
            .Field("rewardableBypassesAdShow", &MonetizationParameters::rewardableBypassesAdShow)
            .Field("callRewardableIttOnTimer", &MonetizationParameters::callRewardableIttOnTimer)
            .Field("rewarded_interstitial_trigger", &MonetizationParameters::rewarded_interstitial_trigger)
            .Field("rewarded_interstitial_seconds", &MonetizationParameters::rewarded_interstitial_seconds)
            .Field("offerEveryXDays", &MonetizationParameters::offerEveryXDays)
            .Field("doubleWaveRandomCooldownMinMax", &MonetizationParameters::doubleWaveRandomCooldownMinMax);
    }
};

}  // namespace Quenlo::Tillbrook::Ads
