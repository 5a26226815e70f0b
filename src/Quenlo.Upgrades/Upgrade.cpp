/*
 * Runs an upgrade whose level lives in the stored settings, with events, a cost check and
 * attribute lookup around it. Reads go through Level, and level changes go through SetLevel, which
 * stores and saves before it tells listeners. Increasing or decreasing then calls CheckMaxLevel,
 * which may write a second time to wrap the level. The eventsTrigger flag silences events but not
 * storage. Attribute lookups that involve linked profiles share one flag that breaks cycles.
 */
#include "src/Quenlo.Upgrades/Upgrade.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Bank/Amounts.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/Attributes.h"

namespace Quenlo::Upgrades {

using Bank::SaturateToInt32;
using Bank::SaturatingAdd;

void Upgrade::Describe(engine::Schema<Upgrade>& s) {
    s.Field("onUnlockEvent", &Upgrade::onUnlockEvent)
        .Field("OnUpdateLevelEditorEvent", &Upgrade::OnUpdateLevelEditorEvent)
        .Field("OnReachMaxLevelEditorEvent", &Upgrade::OnReachMaxLevelEditorEvent)
        .Field("hasAttributes", &Upgrade::hasAttributes)
        .Field("costAttribute", &Upgrade::costAttribute)
        .Field("currency", &Upgrade::currency)
        .Field("customName", &Upgrade::customName)
        .Field("decreaseMaxLevelWhenReachMax", &Upgrade::decreaseMaxLevelWhenReachMax)
        .Field("hasMaxLevel", &Upgrade::hasMaxLevel)
        .Field("maxLevel", &Upgrade::maxLevel)
        .Field("maxLevelIsAttribute", &Upgrade::maxLevelIsAttribute)
        .Field("maxLevelAttribute", &Upgrade::maxLevelAttribute)
        .Field("initialLevel", &Upgrade::initialLevel)
        .Field("profiles", &Upgrade::profiles)
        .Field("eventsTrigger", &Upgrade::eventsTrigger);
    // The casts choose one overload each; SetMax, Unlock and the other uncast names have a single
    // version.
    s.Method("IncreaseLevel", static_cast<void (Upgrade::*)()>(&Upgrade::IncreaseLevel))
        .Method("DecreaseLevel", static_cast<void (Upgrade::*)()>(&Upgrade::DecreaseLevel))
        .Method("SetLevel", static_cast<void (Upgrade::*)(int32_t)>(&Upgrade::SetLevel))
        .Method("SetMax", &Upgrade::SetMax)
        .Method("ResetLevel", &Upgrade::ResetLevel)
        .Method("Unlock", &Upgrade::Unlock)
        .Method("CheckMaxLevel", &Upgrade::CheckMaxLevel)
        .Method("SetActiveEventsTrigger", &Upgrade::SetActiveEventsTrigger);
}

int32_t Upgrade::Level() const {
    level = engine::StoredSettings::Current().GetInt(LevelKey(), initialLevel);
    return level;
}

int32_t Upgrade::NextLevel() const { return SaturatingAdd(Level(), 1); }

int32_t Upgrade::MaxLevel() const {
    if (!maxLevelIsAttribute) return maxLevel;
    if (IntAttribute* attribute = maxLevelAttribute.Get()) return attribute->Value();
    engine::Log::Error("{}: its maximum is an attribute, but no maxLevelAttribute is set; using maxLevel {}", Name(),
                       maxLevel);
    return maxLevel;
}

// The maximum is a count of levels starting at 0, so with a maximum of 10 the level 9 is already
// maxed out. The sum is done in 64 bits because adding 1 to the largest int32_t would overflow.
bool Upgrade::IsMaxedOut() const { return hasMaxLevel && static_cast<int64_t>(Level()) + 1 >= MaxLevel(); }

// Returns null for an index outside the list, for an empty entry and for an attribute of another
// type, so callers have to test the result.
IntAttribute* Upgrade::CostAttribute() const {
    if (costAttribute < 0 || static_cast<size_t>(costAttribute) >= attributes.size()) return nullptr;
    return dynamic_cast<IntAttribute*>(attributes[static_cast<size_t>(costAttribute)].Get());
}

bool Upgrade::HasCurrencyToBuyNextLevel() const {
    IntAttribute* cost = CostAttribute();
    // A missing cost attribute counts as not buyable and is not logged, unlike a missing currency.
    if (!cost) return false;
    const Bank::Resource* paidWith = currency.Get();
    if (!paidWith) {
        engine::Log::Error("{}: no currency is set to pay its next level with", Name());
        return false;
    }
    return paidWith->CurrentValue() >= cost->NextValue();
}

// Raises the value to at least initialLevel, so a locked level of -1 can be stored only when
// initialLevel is -1 or lower. The old level has to be read first, since the write replaces it.
void Upgrade::SetLevel(int32_t value) {
    const int32_t old = Level();
    level = std::max(value, initialLevel);
    // Stored at once, as money is: a level bought or earned (the next market's) must survive a kill
    // before anything else saves. Inside a SaveHold this only notes the save.
    engine::StoredSettings::Current().SetInt(LevelKey(), level);
    engine::StoredSettings::Current().Save();
    // With events off, the level is already stored and saved by this point; only the notifications
    // are left out.
    if (!eventsTrigger) return;
    // Held in a local, so later listeners still get this pair if an earlier one changes the level
    // again.
    const int32_t now = Level();
    OnUpdateLevel.Invoke(old, now);
    if (old < now) {
        OnIncreaseLevel.Invoke(old, now);
        OnAnyIncreaseLevel.Invoke(this, old, now);
    }
    // Only the exact step from -1 to 0 counts as unlocking. A jump from -1 to 3 raises the
    // increase events but none of the unlock events.
    if (old == -1 && now == 0) {
        OnUnlock.Invoke();
        OnAnyUnlock.Invoke(this);
        onUnlockEvent.Invoke();
    }
    OnUpdateLevelEditorEvent.Invoke(this);
    OnAnyUpdateLevel.Invoke(this, old, now);
}

void Upgrade::SetLevel(int32_t value, int32_t max) {
    SetLevel(value);
    // The maximum changes after the level events have run, so listeners called by SetLevel still
    // see the previous one. CheckMaxLevel is not called here.
    if (!maxLevelIsAttribute) maxLevel = max;
}

// The attributes are told before the maximum is checked, so they see the raised level and not the
// wrapped one. They are told even when eventsTrigger is off.
void Upgrade::IncreaseLevel(int32_t count) {
    SetLevel(SaturatingAdd(Level(), count));
    // A copy: an attribute's call may edit the list.
    auto own = attributes;
    for (auto& a : own)
        if (Attribute* attribute = a.Get()) attribute->OnIncreaseUpgrade();
    CheckMaxLevel();
}

void Upgrade::DecreaseLevel(int32_t count) {
    // Widened before negating, because the smallest int32_t has no positive counterpart in 32
    // bits.
    SetLevel(SaturatingAdd(Level(), -static_cast<int64_t>(count)));
    CheckMaxLevel();
}

void Upgrade::IncreaseLevelWithAttribute(IntAttribute* value) {
    if (!value) return engine::Log::Error("{}: IncreaseLevelWithAttribute without an attribute", Name());
    IncreaseLevel(value->Value());
}

void Upgrade::DecreaseLevelWithAttribute(IntAttribute* value) {
    if (!value) return engine::Log::Error("{}: DecreaseLevelWithAttribute without an attribute", Name());
    DecreaseLevel(value->Value());
}

// Goes back to initialLevel, which locks the upgrade again if that is -1. Attributes are reset
// even with events off, and the reset events follow the ordinary level events of SetLevel.
void Upgrade::ResetLevel() {
    SetLevel(initialLevel);
    auto own = attributes;
    for (auto& a : own)
        if (Attribute* attribute = a.Get()) attribute->OnResetUpgrade();
    if (!eventsTrigger) return;
    OnResetLevel.Invoke();
    OnAnyResetLevel.Invoke();
}

void Upgrade::SetLevelWithAttribute(IntAttribute* value) {
    if (!value) return engine::Log::Error("{}: SetLevelWithAttribute without an attribute", Name());
    SetLevel(value->Value());
}

void Upgrade::SetLevelWithAttribute(IntAttribute*, IntAttribute*) {}

void Upgrade::SetMax(int32_t max) {
    if (!maxLevelIsAttribute) maxLevel = max;
}

void Upgrade::SetMaxWithAttribute(IntAttribute* max) {
    // An attribute-driven maximum ignores the call, so a null argument is not reported in that
    // case.
    if (maxLevelIsAttribute) return;
    if (!max) return engine::Log::Error("{}: SetMaxWithAttribute without an attribute", Name());
    maxLevel = max->Value();
}

void Upgrade::Unlock() {
    if (Level() < 0) SetLevel(0);
}

// Reports how far the level is past the maximum and, if set to wrap, writes that excess as the new
// level. With a maximum of 10 and a step from 9 to 12, the overflow is 2 and the level becomes 2,
// so listeners see 9 to 12 and then 12 to 2. Landing exactly on 10 gives 0. SetLevel still applies
// its initialLevel floor.
void Upgrade::CheckMaxLevel() {
    const int32_t current = Level();
    const int32_t max = MaxLevel();
    if (current < max) return;
    const int32_t overflow = SaturateToInt32(static_cast<int64_t>(current) - max);
    if (eventsTrigger) {
        OnReachMaxLevel.Invoke(overflow);
        OnAnyReachMaxLevel.Invoke(overflow);
        OnReachMaxLevelEditorEvent.Invoke(this);
    }
    if (decreaseMaxLevelWhenReachMax) SetLevel(overflow);
}

namespace {
// Clears the flag on every way out of the scope, including the early returns inside the search
// loops. Without that, one successful lookup would block all later ones.
struct SearchGuard {
    explicit SearchGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~SearchGuard() { flag_ = false; }
    bool& flag_;
};
}  // namespace

// Searches the linked profiles in list order and the first hit wins. A profile may itself be an
// upgrade linking back here; the flag then makes the inner call return null, and the outer loop
// carries on with its next profile.
Attribute* Upgrade::FindAttributeFromProfile(const AttributeMatch& match) const {
    if (searchingProfiles_) {
        engine::Log::Warning("{}: its linked profiles lead back to it; that link is skipped", Name());
        return nullptr;
    }
    SearchGuard guard(searchingProfiles_);
    for (auto& p : profiles)
        if (UpgradeProfile* profile = p.Get())
            if (Attribute* found = profile->FindAttribute(match)) return found;
    return nullptr;
}

// Linked profiles take precedence over this upgrade's own attributes, which are tried last.
bool Upgrade::TryFindAttribute(const AttributeMatch& match, Attribute*& attribute) const {
    if (searchingProfiles_) {
        engine::Log::Warning("{}: its linked profiles lead back to it; that link is skipped", Name());
        attribute = nullptr;
        return false;
    }
    {
        SearchGuard guard(searchingProfiles_);
        for (auto& p : profiles)
            if (UpgradeProfile* profile = p.Get())
                if (profile->TryFindAttribute(match, attribute)) return true;
    }
    // The guard's block has ended, so the flag is already down. The qualified name calls the base
    // version; a plain call would enter this override again without end.
    return UpgradeProfile::TryFindAttribute(match, attribute);
}

}  // namespace Quenlo::Upgrades

ENGINE_REGISTER_TYPE(Quenlo::Upgrades::Upgrade, "Quenlo.Upgrades.Upgrade", Quenlo::Upgrades::UpgradeProfile)
