/*
 * Splits a signed amount into steps and applies one step as each visual token arrives.
 * StartTransactionWithCurrency turns a resource into gain and spend callbacks and passes them to
 * StartTransaction, whose loop wraps each step in a TokenArrival closure. CreateVisualEffect
 * receives that closure: the emitter runs it at once, while the arc kind hands it to an
 * ArcMovement on the token. The routine and its closures share one index counter, so a token that
 * lands late sees how far the loop has come by then.
 */
#include "src/Quenlo.Bank/VisualTransactionVariation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "src/Quenlo.Bank/ArcMovement.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Utils/Pools/PoolManager.h"

namespace Quenlo::Bank {

// The three tick events are not listed, so listeners have to be added in code.
void VisualTransactionVariation::Describe(engine::Schema<VisualTransactionVariation>& s) {
    s.Field("visualObject", &VisualTransactionVariation::visualObject)
        .Field("visualObjectQuantity", &VisualTransactionVariation::visualObjectQuantity)
        .Field("maxVisualQuantity", &VisualTransactionVariation::maxVisualQuantity)
        .Field("transactionDuration", &VisualTransactionVariation::transactionDuration)
        .Field("useObjectPooling", &VisualTransactionVariation::useObjectPooling)
        .Field("originTransform", &VisualTransactionVariation::originTransform)
        .Field("originOffSet", &VisualTransactionVariation::originOffSet)
        .Field("targetTransform", &VisualTransactionVariation::targetTransform)
        .Field("targetOffSet", &VisualTransactionVariation::targetOffSet);
}

// Without an origin object the offset counts from the world's zero point, so the offset alone can
// place the start.
engine::Vec3 VisualTransactionVariation::Origin() const {
    const engine::SceneObject* origin = originTransform.Get();
    return (origin ? origin->GetTransform().Position() : engine::Vec3(0.f)) + originOffSet;
}

engine::Vec3 VisualTransactionVariation::Target() const {
    const engine::SceneObject* target = targetTransform.Get();
    return (target ? target->GetTransform().Position() : engine::Vec3(0.f)) + targetOffSet;
}

// Both ends are replaced on each call: a null transform or a missing offset clears what an earlier
// call set. The references hold scene objects, so the owner of each transform is stored.
void VisualTransactionVariation::SetPositions(engine::Transform* origin, engine::Transform* target,
                                              std::optional<engine::Vec3> originOffset,
                                              std::optional<engine::Vec3> targetOffset) {
    originTransform.Reset(origin ? &origin->Owner() : nullptr);
    targetTransform.Reset(target ? &target->Owner() : nullptr);
    originOffSet = originOffset.value_or(engine::Vec3(0.f));
    targetOffSet = targetOffset.value_or(engine::Vec3(0.f));
}

engine::Routine VisualTransactionVariation::StartTransactionWithCurrency(int32_t value, Resource* resource,
                                                                         std::optional<float> duration,
                                                                         std::optional<int32_t> tokens) {
    if (!resource) {
        engine::Log::Error("{}: a visual transaction needs a resource", Name());
        // A value of zero gives a routine that ends on its first step, so the caller has something
        // to run even without a resource.
        return StartTransaction(0, duration, tokens, nullptr, nullptr);
    }
    const int32_t amount = resource->CurrentValue();
    // Added in 64 bits so that the sum of two large values cannot overflow. With 30 in the
    // resource, a value of -50 becomes -30, while a gain passes unchanged. The amount is read
    // once, when the routine is made, and not again as tokens arrive.
    if (static_cast<int64_t>(value) + amount < 0) value = -amount;
    // One shared handle for both callbacks: a resource removed meanwhile is skipped.
    auto paid = std::make_shared<engine::Ref<Resource>>(resource);
    auto gain = [paid](int32_t n) {
        if (auto* r = paid->Get()) r->Gain(n);
    };
    // Takes a positive number, since TokenArrival negates the step of a spend before calling it.
    auto spend = [paid](int32_t n) {
        if (auto* r = paid->Get()) r->Spend(n);
    };
    return StartTransaction(value, duration, tokens, gain, spend);
}

// A coroutine that goes on using this object after each pause, so the asset has to outlive the
// run. The callbacks are taken by value because the routine still needs them after the caller's
// own copies are gone.
engine::Routine VisualTransactionVariation::StartTransaction(int32_t value, std::optional<float> duration,
                                                             std::optional<int32_t> tokens, Tick gain, Tick spend) {
    // The inner max keeps the upper bound at 1 or more, as std::clamp requires, and a count of at
    // least 1 keeps the divisions below valid. A request for 0 tokens gives 1.
    const int32_t count = std::clamp(tokens.value_or(visualObjectQuantity), 1, std::max(1, maxVisualQuantity));
    const float time = duration.value_or(transactionDuration);
    if (value == 0) co_return;
    const bool positive = value > 0;
    const double share = static_cast<double>(value) / count;
    // Rounds away from zero so that the steps cover the whole value within the count. For 10 over
    // 4 tokens the share is 2.5 and the step 3, giving 3, 3, 3 and 1; for -10 the same steps are
    // negative.
    int64_t step = static_cast<int64_t>(positive ? std::ceil(share) : std::floor(share));
    const float pause = time / static_cast<float>(count);
    // Read by the tokens when they arrive: which token the routine is at by then.
    auto index = std::make_shared<int32_t>(0);
    int64_t done = 0;
    for (*index = 0; *index < count; ++*index) {
        // Shortens the step that would overshoot. The sum is 64-bit because it can pass the
        // int32_t range when the value is near its limit.
        if (positive ? done + step > value : done + step < value) step = value - done;
        // Rounding up can use up the value early: 4 over 3 tokens goes 2, 2, and the third step
        // would be 0, so no token is made for it.
        if (step == 0) co_return;
        const auto tick = static_cast<int32_t>(step);
        CreateVisualEffect(TokenArrival(index, count, tick, positive, gain, spend));
        done += step;
        // The pause also follows the last token, so a run that uses every token lasts the full
        // duration: 4 tokens in 1 second wait 0.25 seconds each.
        co_await engine::Seconds{pause};
    }
}

std::function<void()> VisualTransactionVariation::TokenArrival(std::shared_ptr<const int32_t> index, int32_t count,
                                                               int32_t tick, bool positive, Tick gain, Tick spend) {
    // A token may land after the variation is gone, so the closure keeps a reference to check
    // instead of a bare pointer. The shared index likewise stays alive after the routine has
    // ended.
    engine::Ref<VisualTransactionVariation> self(this);
    return [self, index = std::move(index), count, tick, positive, gain = std::move(gain), spend = std::move(spend)] {
        if (positive) {
            if (gain) gain(tick);
        } else if (spend) {
            spend(-tick);
        }
        // Checked only after the gain or spend, so the amount is still applied when the variation
        // no longer exists; just the events are dropped. Listeners run after the step has been
        // applied.
        VisualTransactionVariation* variation = self.Get();
        if (!variation) return;
        variation->OnFinishedTick.Invoke(tick);
        if (*index == 0)
            variation->OnFirstTick.Invoke(tick);
        else if (*index == count - 1)
            variation->OnLastTick.Invoke(tick);
    };
}

engine::SceneObject* VisualTransactionVariation::GetObjectInPool() const {
    const engine::SceneObject* template_ = visualObject.Get();
    if (!template_) return nullptr;
    return Quenlo::Utils::PoolManager::GetObject(template_->Name(), engine::Vec3(0.f));
}

// May return null, which both kinds have to handle. A missing template is logged only when
// instantiating; the pool path returns null without a message. The token starts at zero, so the
// caller has to place it.
engine::SceneObject* VisualTransactionVariation::MakeToken() const {
    if (useObjectPooling) return GetObjectInPool();
    const engine::SceneObject* template_ = visualObject.Get();
    if (!template_) {
        engine::Log::Error("{}: the visual transaction has no visual object", Name());
        return nullptr;
    }
    return engine::Runtime::Current().Instantiate(*template_, engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
}

// The callback runs even when no token could be made, so the amount never depends on the visual.
// It runs inside the loop of StartTransaction, before the index moves on.
void TransactionParticleEmitter::CreateVisualEffect(std::function<void()> callBack) {
    if (engine::SceneObject* token = MakeToken()) token->GetTransform().SetPosition(Origin());
    if (callBack) callBack();
}

void TransactionArcMovement::Describe(engine::Schema<TransactionArcMovement>& s) {
    s.Field("objectMovementDuration", &TransactionArcMovement::objectMovementDuration)
        .Field("curveMovement", &TransactionArcMovement::curveMovement)
        .Field("animationBool", &TransactionArcMovement::animationBool)
        .Field("useRandomRotation", &TransactionArcMovement::useRandomRotation);
}

void TransactionArcMovement::CreateVisualEffect(std::function<void()> callBack) {
    engine::SceneObject* token = MakeToken();
    if (!token) {
        // Without a token the step still lands, at once.
        if (callBack) callBack();
        return;
    }
    // Three angles are drawn in degrees and converted, because the quaternion constructor expects
    // radians.
    if (useRandomRotation)
        token->GetTransform().SetRotation(engine::Quat(glm::radians(engine::Vec3(
            engine::Random::Range(0.f, 360.f), engine::Random::Range(0.f, 360.f), engine::Random::Range(0.f, 360.f)))));
    auto* movement = token->AddComponent<ArcMovement>();
    engine::SceneObject* target = targetTransform.Get();
    // The target goes over as a transform plus offset instead of the fixed point from Target(),
    // and is null when no target is set. The callback is moved away here, so nothing after this
    // call may use it.
    movement->StartMovement(Origin(), curveMovement, target ? &target->GetTransform() : nullptr, targetOffSet,
                            objectMovementDuration, std::move(callBack), animationBool);
}

}  // namespace Quenlo::Bank

// Both token kinds name the variation as their parent type, and their own Describe methods list
// only the fields they add.
ENGINE_REGISTER_TYPE(Quenlo::Bank::VisualTransactionVariation, "Quenlo.Bank.VisualTransactionVariation",
                     engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Bank::TransactionParticleEmitter, "Quenlo.Bank.TransactionParticleEmitter",
                     Quenlo::Bank::VisualTransactionVariation)
ENGINE_REGISTER_TYPE(Quenlo::Bank::TransactionArcMovement, "Quenlo.Bank.TransactionArcMovement",
                     Quenlo::Bank::VisualTransactionVariation)
