// Coin flights whose drops come from a template pool: a landed drop goes back to its pool and the next
// flight reuses it, and a drop sent back before it lands lets its waiting change commit once.
#include <gtest/gtest.h>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Testing.h"
#include "src/Corvane.Pools/Pool.h"
#include "src/Corvane.Pools/PoolGroup.h"
#include "src/Corvane.Pools/PoolManager.h"
#include "src/Quenlo.Bank/ParticleResourceDrop.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/ResourceComponent.h"
#include "src/Quenlo.Bank/TransationEffectWithSprites.h"
#include "src/game/PoolLifeMethod.h"

namespace {

using engine::SceneObject;
using Quenlo::Bank::Resource;
using Quenlo::Bank::Effects::ParticleResourceDrop;

// Sends money gains through a coin object taken from a pool and checks the object's round trip.
// The constructor wires pool, group, life method, flight effect and resource together, and the
// same life method sits on both the effect and the drop template, so one group serves taking and
// giving back. The flight tests call GainWithEffects, step the runtime until the change commits,
// then count active and free objects. The last test asks the life method directly for a template
// that the group has no pool for.
class PooledFlightTest : public engine::testing::RuntimeTest {
protected:
    PooledFlightTest() {
        // PoolManager is reached through a static call, so its state is not tied to this test's
        // runtime; it is cleared before the new pool is built.
        Corvane::Pools::PoolManager::Clear();
        rt().CreateScene("Main");
        auto& db = rt().Service<engine::AssetDatabase>();
        // One burst of four particles at time 0. Their lifetime of 30 seconds far outlasts the 3
        // seconds the tests step, so no particle dies of age before it lands.
        coins = db.AddTemplateDocument(R"({"id": "coins", "name": "Coins", "components": [
            {"type": "ParticleSystem", "fields": {"looping": false, "startLifetime": 30, "startSpeed": 0,
              "rateOverTime": 0, "simulationSpace": "World", "bursts": [{"time": 0, "count": 4}]}},
            {"type": "ParticleSystemRenderer"},
            {"type": "Quenlo.Bank.Effects.ParticleResourceDrop"}]})",
                                       "templates/coins.json");
        pool = rt().CreateAsset<Corvane::Pools::Pool>("CoinPool");
        pool->Setup({2}, coins);
        auto* group = rt().CreateAsset<Corvane::Pools::PoolGroup>("EffectPools");
        group->AddPoolToList(pool);
        method = rt().CreateAsset<Quenlo::Tillbrook::PoolLifeMethod>("Pooled");
        method->poolGroup = group;
        coins->GetComponent<ParticleResourceDrop>()->currencyLifeMethod = method;

        auto* effect = rt().CreateAsset<Quenlo::Bank::Effects::TransationEffectWithSprites>("CoinFlight");
        effect->particlesTemplate = coins;
        effect->currencyLifeMethod = method;
        money = rt().CreateAsset<Resource>("Money");
        auto* anchor = rt().CreateAsset<Quenlo::Bank::UIResourceComponent>("MoneyAnchor");
        money->Add(anchor);
        money->gainResourceEffect = effect;
        pile = &rt().CreateObject("Pile");
        target = &rt().CreateObject("Target");
        // The pile stays at the origin, so the drop has two units to cover and is still under way
        // after a single step of 0.05 seconds.
        target->GetTransform().SetPosition({2, 0, 0});
        anchor->SetUITransform(&target->GetTransform());
    }

    SceneObject* coins = nullptr;
    Corvane::Pools::Pool* pool = nullptr;
    Quenlo::Tillbrook::PoolLifeMethod* method = nullptr;
    Resource* money = nullptr;
    SceneObject* pile = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(PooledFlightTest, ALandedDropReturnsToItsPoolAndTheNextFlightReusesIt) {
    money->GainWithEffects(10, &pile->GetTransform());
    auto drops = rt().FindObjectsOfType<ParticleResourceDrop>();
    ASSERT_EQ(drops.size(), 1u);
    // The pointer is kept across the flight on purpose: a pooled object is switched off, not
    // destroyed, so it can still be asked for its state.
    SceneObject* first = &drops[0]->Owner();
    rt().StepSeconds(3.0, 0.05);
    EXPECT_EQ(money->CurrentValue(), 10);
    EXPECT_FALSE(first->ActiveSelf()) << "back in its pool";
    EXPECT_FALSE(first->IsDestroying());
    EXPECT_EQ(pool->Objects().size(), 2u);  // the batch of two, both free again

    money->GainWithEffects(5, &pile->GetTransform());
    drops = rt().FindObjectsOfType<ParticleResourceDrop>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(pool->Objects().size(), 1u) << "taken from the pool";
    // The plain search sees active objects; passing true adds the inactive ones. One in flight
    // plus one free makes 2, where a fresh copy would make 3.
    EXPECT_EQ(rt().FindObjectsOfType<ParticleResourceDrop>(true).size(), 2u) << "no copy beyond the pool's batch";
    rt().StepSeconds(3.0, 0.05);
    EXPECT_EQ(money->CurrentValue(), 15);
}

TEST_F(PooledFlightTest, ADropSentBackToItsPoolBeforeItLandsLetsTheChangeCommitOnce) {
    money->GainWithEffects(10, &pile->GetTransform());
    rt().Step(0.05);
    auto drops = rt().FindObjectsOfType<ParticleResourceDrop>();
    ASSERT_EQ(drops.size(), 1u);
    method->Destroy(&drops[0]->Owner());  // returned mid-flight: it must not keep the callback
    // The commit happens inside Destroy, with no step in between.
    EXPECT_EQ(money->CurrentValue(), 10);

    money->GainWithEffects(1, &pile->GetTransform());  // may reuse that very object
    rt().StepSeconds(3.0, 0.05);
    // 10 + 1. Had the returned object kept its first callback, landing again would add the 10 a
    // second time and give 21.
    EXPECT_EQ(money->CurrentValue(), 11);
}

TEST_F(PooledFlightTest, ATemplateTheGroupDoesNotHoldGivesNothingWithTheGroupsWarning) {
    auto& db = rt().Service<engine::AssetDatabase>();
    SceneObject* other = db.AddTemplateDocument(
        R"({"id": "notes", "name": "Notes", "components": [{"type": "Quenlo.Bank.Effects.ParticleResourceDrop"}]})",
        "templates/notes.json");
    EXPECT_EQ(method->Instantiate(other, {0, 0, 0}, {1, 0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Pools no contains prefab in list!"));
}

}  // namespace
