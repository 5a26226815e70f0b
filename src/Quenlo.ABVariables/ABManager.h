// The scene singleton that may apply its A/B value source once when it is created.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.ABVariables/ABImplementationBase.h"
#include "src/Quenlo.Utils/Singleton.h"

namespace Quenlo::ABVariables {

class ABManager : public Quenlo::Utils::Singleton<ABManager> {
public:
    engine::Ref<ABImplementationBase> implementation;

    static bool HasValidImplementation();
    static ABImplementationBase* Implementation();

    static void Describe(engine::Schema<ABManager>& s);

protected:
    bool SetUp() override;
};

}  // namespace Quenlo::ABVariables
