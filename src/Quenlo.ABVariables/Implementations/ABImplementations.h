// The two value sources: the defaults (PlaceholderAB), or the publisher SDK's A/B sample answers (PVLAB).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.ABVariables/ABImplementationBase.h"

namespace Quenlo::ABVariables::Implementations {

class PlaceholderAB : public ABImplementationBase {
public:
    void SetABFields() override { ResetABFieldsToDefault(); }
};

class PVLAB : public ABImplementationBase {
public:
    engine::Ref<engine::DataAsset> config;  // the SDK's configuration; not read

    // Each BoolAB of the set gets whether this player is in the sample of its test key.
    void SetABFields() override;

    static void Describe(engine::Schema<PVLAB>& s);
};

}  // namespace Quenlo::ABVariables::Implementations
