#include "src/Quenlo.Bank/Collectable.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Quenlo::Bank {

int32_t Collectable::Gain(int32_t requested) {
    amount = 0;
    engine::Runtime::Current().Destroy(&Owner());
    return requested;
}

void Collectable::Describe(engine::Schema<Collectable>& s) {
    s.Field("currency", &Collectable::currency)
        .Field("amount", &Collectable::amount)
        .Field("useEffects", &Collectable::useEffects);
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::Collectable, "Quenlo.Bank.Collectable", engine::Behaviour)
