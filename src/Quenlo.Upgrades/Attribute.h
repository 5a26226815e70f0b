// Base of every per-level value: the upgrade whose level it follows, and the calls its upgrade makes after
// an increase or a reset.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace Quenlo::Upgrades {

class Upgrade;

class Attribute : public engine::DataAsset {
public:
    engine::Ref<Quenlo::Upgrades::Upgrade> upgrade;

    static void Describe(engine::Schema<Attribute>& s);

    Quenlo::Upgrades::Upgrade* Upgrade() const { return upgrade.Get(); }
    void Initialize(Quenlo::Upgrades::Upgrade* owner);

    // Text shown by the editor.
    virtual std::string GetPreviewData() { return {}; }
    virtual void OnIncreaseUpgrade() = 0;
    virtual void OnResetUpgrade() = 0;

protected:
    // The upgrade's level (or the one above it). Without an upgrade: an error line and level 0.
    int32_t UpgradeLevel(bool next = false) const;
    // The stored-settings key of the attribute's random order: its content id (its name when it has
    // none), a blank and its name, so the key is the same on every run.
    std::string RandomOrderKey() const;
};

}  // namespace Quenlo::Upgrades
