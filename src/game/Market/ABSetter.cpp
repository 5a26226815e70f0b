/*
 * Waits one frame, then pushes the overrides into the joystick strategy, the publisher SDK and the
 * level scene changer. Each referenced target is optional and skipped when empty. The whole pass
 * runs once per Start.
 */
#include "src/game/Market/ABSetter.h"

#include "engine/core/Types.h"
#include "engine/services/PublisherSdk.h"

namespace Quenlo::Tillbrook {

engine::Routine ABSetter::ApplyOverrides() {
    if (disableABSetter) co_return;
    co_await engine::NextFrame{};
    // Must stay ahead of the franchise read below, so that the flag copied there comes after the
    // update.
    if (auto* source = abBase.Get()) source->UpdateValuesABFields();
    if (auto* strategy = joystickMovementInputStrategy.Get()) strategy->SetDoDriftCenter(false);
    engine::PublisherSdk::Of(GetRuntime()).SetInterstitialInterval(InterstitialIntervalSeconds);
    auto* changer = levelSceneChanger.Get();
    auto* franchise = IsFranchiseActive.Get();
    // A one-time copy: later changes of the A/B value do not reach the changer from here.
    if (changer && franchise) changer->IsFranchiseActive = franchise->Value();
}

void ABSetter::Describe(engine::Schema<ABSetter>& s) {
    s.Field("disableABSetter", &ABSetter::disableABSetter)
        .Field("abBase", &ABSetter::abBase)
        .Field("joystickMovementInputStrategy", &ABSetter::joystickMovementInputStrategy)
        .Field("levelSceneChanger", &ABSetter::levelSceneChanger)
        .Field("IsFranchiseActive", &ABSetter::IsFranchiseActive)
        .Field("cashierSpeedIsHard", &ABSetter::cashierSpeedIsHard)
        .Field("cashierEarningsIsHard", &ABSetter::cashierEarningsIsHard);
}

}  // namespace Quenlo::Tillbrook

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::ABSetter, "Quenlo.Tillbrook.ABSetter", Quenlo::Utils::SingletonBase)
