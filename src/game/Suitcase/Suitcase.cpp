/*
 * Runs one suitcase from its spawn to its removal. Start fixes the reward, announces it, binds the
 * events that can end the suitcase and starts the lifetime routine. Those endings meet in
 * SelfDestroy, and OnDestroy then undoes the bindings and announces the removal. The payment is
 * separate: HandleAdSuccess makes it when the placement reports success.
 */
#include "src/game/Suitcase/Suitcase.h"

#include "engine/core/EventBinding.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/ResourceComponent.h"
#include "src/Quenlo.Bank/TransationEffect.h"
#include "src/Quenlo.Levels/LevelStates.h"
#include "src/Quenlo.Monetizations/Ad.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/Quenlo.Utils/StateMachine/StateMachineAnchor.h"
#include "src/Quenlo.Utils/Timers/Timer.h"
#include "src/game/Ads/MonetizationHelper.h"
#include "src/game/Customers/CustomersManager.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/Suitcase/SuitcaseMoneyScreen.h"

namespace Quenlo::Tillbrook::Suitcase {

using SelfDestroyAll = void (Suitcase::*)();
using SelfDestroyWave = void (Suitcase::*)(int32_t);

void Suitcase::Start() {
    engine::Log::Info(SpawnedLog);
    // Taken once, so a later change in expansion costs does not alter what this suitcase pays.
    reward = Singletons::ExpansionManager::GetMaxExpansionCost();
    OnSpawn.Invoke(static_cast<float>(reward));
    Subscribe(true);
    StartRoutine(LifetimeTimer());
}

void Suitcase::OnDestroy() {
    // The flag covers a suitcase destroyed before Start bound anything.
    if (subscribed) Subscribe(false);
    OnDespawn.Invoke();
}

// Adds or removes the same set of bindings, so the two cannot drift apart. Some of the events are
// static and outlive the suitcase, which is why they must be released.
void Suitcase::Subscribe(bool add) {
    subscribed = add;
    const auto all = static_cast<SelfDestroyAll>(&Suitcase::SelfDestroy);
    // The timer is remembered when binding, so unbinding reaches that same timer even if the
    // placement returns another one by then.
    if (add) subscribedTimer.Reset(suitcaseAd ? suitcaseAd->Timer() : nullptr);
    if (auto* ad = suitcaseAd.Get()) {
        engine::Bind(add, ad->OnEnd, this, all);
        engine::Bind(add, ad->OnSuccess, this, &Suitcase::HandleAdSuccess);
    }
    if (auto* timer = subscribedTimer.Get()) engine::Bind(add, timer->OnResetTimer, this, all);
    engine::Bind(add, SuitcaseMoneyScreen::OnMissIt, this, all);
    engine::Bind(add, Customers::CustomersManager::OnAboutToCallNextWave, this,
                 static_cast<SelfDestroyWave>(&Suitcase::SelfDestroy));
}

engine::Routine Suitcase::LifetimeTimer() {
    using Quenlo::Utils::States::StateMachineAnchor;
    countdown = Ads::MonetizationHelper::MonetizationParams().SuitcaseLifetime();
    for (;;) {
        // Checked before the first wait, so a lifetime of 0 ends at once. With 60, the suitcase
        // goes after 60 seconds of counted play; frames with the player near or outside the resume
        // state take nothing off.
        if (countdown <= 0.f) {
            SelfDestroy();
            co_return;
        }
        if (!playerIsNear && StateMachineAnchor::IsActive<Quenlo::Levels::ResumeState>())
            countdown -= engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
}

void Suitcase::SelfDestroy() {
    StopAllRoutines();
    GetRuntime().Destroy(&Owner());
}

// Lets the wave event, which passes a number, reach the same removal; the number is not used.
void Suitcase::SelfDestroy(int32_t) { SelfDestroy(); }

void Suitcase::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(PlayerTag)) return;
    playerIsNear = true;
    OnEnter.Invoke();
    OnAnyEnter.Invoke();
}

void Suitcase::OnTriggerExit(engine::Collider& other) {
    if (!other.Owner().CompareTag(PlayerTag)) return;
    playerIsNear = false;
    OnExit.Invoke();
    OnAnyExit.Invoke();
}

void Suitcase::HandleAdSuccess() {
    // The events go out even when no currency is set. This one carries a float, which cannot hold
    // every whole number above 16,777,216, while the payment below uses the integer reward.
    OnMoneyCollected.Invoke(static_cast<float>(reward));
    if (auto* channel = suitcaseCollectedEvent.Get()) channel->Raise(this);
    auto* money = currency.Get();
    if (!money) return;
    // The placement's end removes the suitcase before the coins arrive: the payment holds only the money
    // asset and the amount, and is made even when the effect is torn down first.
    auto* anchor = money->UIResourceComponent();
    auto* fx = effect.Get();
    // The effect needs both itself and a target on the screen. If either is absent, the reward is
    // added directly, so a missing visual does not cost the player the money.
    if (fx && anchor && anchor->UITransform())
        fx->Play(&GetTransform(), anchor->UITransform(), money->PendingChange(reward, true));
    else
        money->Gain(reward);
}

void Suitcase::Describe(engine::Schema<Suitcase>& s) {
    s.Field("suitcaseAd", &Suitcase::suitcaseAd)
        .Field("suitcaseCollectedEvent", &Suitcase::suitcaseCollectedEvent)
        .Field("currency", &Suitcase::currency)
        .Field("effect", &Suitcase::effect);
    // SelfDestroy has two overloads, and the cast picks the one without arguments.
    s.Method("SelfDestroy", static_cast<SelfDestroyAll>(&Suitcase::SelfDestroy))
        .Method("HandleAdSuccess", &Suitcase::HandleAdSuccess);
}

}  // namespace Quenlo::Tillbrook::Suitcase

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Suitcase::Suitcase, "Quenlo.Tillbrook.Suitcase.Suitcase", engine::Behaviour)
