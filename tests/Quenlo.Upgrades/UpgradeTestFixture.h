// Fresh stored settings per test, with helpers that build upgrades and attributes as content would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace upgrades_test {

using Quenlo::Upgrades::IntAttribute;
using Quenlo::Upgrades::Upgrade;

// The helpers give plain pointers to assets made by the test's runtime, and the fields are filled
// in right after creation, the way loaded content would set them.
class UpgradeTest : public engine::testing::RuntimeTest {
protected:
    // The initial level is assigned after the asset exists, so it takes effect when the level is
    // read or written, not at creation.
    Upgrade* MakeUpgrade(const std::string& name, int32_t initialLevel = 0) {
        auto* upgrade = rt().CreateAsset<Upgrade>(name);
        upgrade->initialLevel = initialLevel;
        return upgrade;
    }

    template <class A = IntAttribute>
    A* MakeAttribute(const std::string& name, Upgrade* upgrade, std::vector<typename A::ValueType> table) {
        auto* attribute = rt().CreateAsset<A>(name);
        attribute->Initialize(upgrade);
        // Has to come before the move on the next line, which takes the table's contents. An empty
        // table leaves the attribute without static values.
        attribute->hasStaticValues = !table.empty();
        attribute->staticAttributeValues = std::move(table);
        return attribute;
    }

    static engine::StoredSettings& Settings() { return engine::StoredSettings::Current(); }
};

}  // namespace upgrades_test
