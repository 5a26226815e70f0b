// A visual transaction: how a change of an amount is split into timed visual tokens, each applying its share
// when it arrives. Resources name the one they use; its kinds make the tokens.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Bank {

class Resource;

class VisualTransactionVariation : public engine::DataAsset {
public:
    using Tick = std::function<void(int32_t)>;
    using TickEvent = engine::Event<int32_t>;

    TickEvent OnFirstTick;
    TickEvent OnLastTick;
    TickEvent OnFinishedTick;
    engine::Ref<engine::SceneObject> visualObject;  // template of one token
    int32_t visualObjectQuantity = 1;
    int32_t maxVisualQuantity = std::numeric_limits<int32_t>::max();
    float transactionDuration = 1.f;
    bool useObjectPooling = false;
    engine::Ref<engine::SceneObject> originTransform;
    engine::Vec3 originOffSet{0.f};
    engine::Ref<engine::SceneObject> targetTransform;
    engine::Vec3 targetOffSet{0.f};

    static void Describe(engine::Schema<VisualTransactionVariation>& s);

    engine::SceneObject* VisualObject() const { return visualObject.Get(); }
    float TransactionDuration() const { return transactionDuration; }
    engine::Vec3 Origin() const;
    engine::Vec3 Target() const;

    // A missing offset counts as zero.
    virtual void SetPositions(engine::Transform* origin, engine::Transform* target,
                              std::optional<engine::Vec3> originOffset = std::nullopt,
                              std::optional<engine::Vec3> targetOffset = std::nullopt);
    // Clamps a spend to the resource's amount, then runs as StartTransaction with its Gain and Spend.
    virtual engine::Routine StartTransactionWithCurrency(int32_t value, Resource* resource,
                                                         std::optional<float> duration = std::nullopt,
                                                         std::optional<int32_t> tokens = std::nullopt);
    // Splits `value` over the tokens (ceil for a gain, floor for a spend, the last one shortened), one
    // token per pause; each token applies its step when it arrives. The caller runs the routine.
    virtual engine::Routine StartTransaction(int32_t value, std::optional<float> duration,
                                             std::optional<int32_t> tokens, Tick gain, Tick spend);
    // Makes one visual token; `callBack` runs when the token arrives.
    virtual void CreateVisualEffect(std::function<void()> callBack) = 0;
    virtual void UpdateVisualObject(engine::SceneObject* newObject) { visualObject.Reset(newObject); }

protected:
    // What a token does when it arrives: applies its step, then raises the tick events; `index` is where
    // the routine is by then.
    std::function<void()> TokenArrival(std::shared_ptr<const int32_t> index, int32_t count, int32_t tick, bool positive,
                                       Tick gain, Tick spend);
    // The pooled token whose id is the template's name, at the zero position.
    engine::SceneObject* GetObjectInPool() const;
    // A token from the pool or a new instance at the zero position; nothing without a template.
    engine::SceneObject* MakeToken() const;
};

// Places one token at the origin and applies its step at once.
class TransactionParticleEmitter : public VisualTransactionVariation {
public:
    void CreateVisualEffect(std::function<void()> callBack) override;
    static void Describe(engine::Schema<TransactionParticleEmitter>&) {}
};

// Flies each token from the origin to the target, its first child hopping along the curve.
class TransactionArcMovement : public VisualTransactionVariation {
public:
    float objectMovementDuration = 1.f;
    engine::AnimationCurve curveMovement;
    std::string animationBool;
    bool useRandomRotation = false;

    void CreateVisualEffect(std::function<void()> callBack) override;
    static void Describe(engine::Schema<TransactionArcMovement>& s);
};

}  // namespace Quenlo::Bank
