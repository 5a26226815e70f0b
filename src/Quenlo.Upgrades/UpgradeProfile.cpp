/*
 * Searches a profile's attribute list in order, skipping empty references, so the first of several
 * matches wins. The typed templates in the header build a predicate and pass it to these lookups,
 * which know nothing of the requested type.
 */
#include "src/Quenlo.Upgrades/UpgradeProfile.h"
#include "engine/core/Types.h"

namespace Quenlo::Upgrades {

void UpgradeProfile::Describe(engine::Schema<UpgradeProfile>& s) {
    s.Field("attributes", &UpgradeProfile::attributes).Field("buyableUpgrade", &UpgradeProfile::buyableUpgrade);
}

// Compares names only, whatever the attribute's type; returns null when none matches.
Attribute* UpgradeProfile::GetAttribute(std::string_view attributeName) const {
    for (auto& a : attributes)
        if (Attribute* attribute = a.Get(); attribute && attribute->Name() == attributeName) return attribute;
    return nullptr;
}

Attribute* UpgradeProfile::FindOwnAttribute(const AttributeMatch& match) const {
    for (auto& a : attributes)
        if (Attribute* attribute = a.Get(); attribute && match(*attribute)) return attribute;
    return nullptr;
}

Attribute* UpgradeProfile::FindAttribute(const AttributeMatch& match) const {
    if (Attribute* own = FindOwnAttribute(match)) return own;
    return FindAttributeFromProfile(match);
}

// The hook for linked profiles: a subclass that overrides it extends FindAttribute without
// changing the own-first order.
Attribute* UpgradeProfile::FindAttributeFromProfile(const AttributeMatch&) const { return nullptr; }

// On a miss the output is set to null, not left at its earlier value.
bool UpgradeProfile::TryFindAttribute(const AttributeMatch& match, Attribute*& attribute) const {
    attribute = FindOwnAttribute(match);
    return attribute != nullptr;
}

}  // namespace Quenlo::Upgrades

ENGINE_REGISTER_TYPE(Quenlo::Upgrades::UpgradeProfile, "Quenlo.Upgrades.UpgradeProfile", engine::DataAsset)
