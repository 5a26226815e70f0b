// Visual transactions: a change split into timed tokens that each apply their share on arrival, the arc
// flight of a token, and the monitor that totals a transaction's ticks until it goes quiet.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/ArcMovement.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/TransactionMonitor.h"
#include "src/Quenlo.Bank/VisualTransactionVariation.h"

namespace bank_test {
namespace {

using engine::SceneObject;
using Quenlo::Bank::Resource;
using Quenlo::Bank::TransactionArcMovement;
using Quenlo::Bank::TransactionMonitor;
using Quenlo::Bank::TransactionParticleEmitter;

// A component to run the coroutines on, as a transaction is an asset and has no place in the
// scene.
class Host : public engine::Behaviour {};

// The count goes up and down in pairs, so a value of 2 would show a double subscription and a
// value above 0 at the end a forgotten removal.
class WatchEverything : public TransactionMonitor {
public:
    int subscribed = 0;
    void SubscribeToTransactionEvents() override { ++subscribed; }
    void UnsubscribeToTransactionEvents() override { --subscribed; }
};

// Sets up a token template and two points 4 units apart. A test makes a transaction with
// Variation, starts its routine on host and steps the runtime to let the tokens arrive.
class VisualTransactionTest : public engine::testing::RuntimeTest {
protected:
    VisualTransactionTest() {
        rt().CreateScene("Main");
        host = rt().CreateObject("Host").AddComponent<Host>();
        auto& db = rt().Service<engine::AssetDatabase>();
        // The child matters: in the arc flight the token itself travels and its first child does
        // the hop.
        token = db.AddTemplateDocument(R"({"id": "note", "name": "Note", "children": [{"name": "Look"}]})",
                                       "templates/note.json");
        origin = &rt().CreateObject("Origin");
        origin->GetTransform().SetPosition({0, 0, 0});
        target = &rt().CreateObject("Target");
        target->GetTransform().SetPosition({4, 0, 0});
    }

    // The two ends are set on the asset here, which lets the tests pass nullopt for both positions
    // when they start a transaction.
    template <class T>
    T* Variation(int32_t tokens, float duration) {
        auto* v = rt().CreateAsset<T>("Transaction");
        v->visualObject = token;
        v->visualObjectQuantity = tokens;
        v->transactionDuration = duration;
        v->SetPositions(&origin->GetTransform(), &target->GetTransform());
        return v;
    }

    Host* host = nullptr;
    SceneObject* token = nullptr;
    SceneObject* origin = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(VisualTransactionTest, AValueIsSplitOverTheTokensWithTheLastOneShortened) {
    struct Case {
        // gains and spends hold what the two callbacks receive, both as positive amounts; ticks
        // holds the signed amounts of the event.
        int32_t value, tokens;
        std::vector<int32_t> gains, spends, ticks;
    };
    // The step is the value divided by the tokens, rounded away from zero: 10 / 3 gives 4, so 4 +
    // 4 leaves 2 for the last. 2 / 5 gives 1 and is used up after two tokens. A value of 0 makes
    // no tick.
    const std::vector<Case> cases = {
        {10, 3, {4, 4, 2}, {}, {4, 4, 2}},
        {-10, 3, {}, {4, 4, 2}, {-4, -4, -2}},
        {2, 5, {1, 1}, {}, {1, 1}},  // the steps run out before the tokens
        {0, 3, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " over " + std::to_string(c.tokens));
        // A new asset for each case: the handlers below refer to vectors of this round, and an
        // asset shared between rounds would call handlers whose vectors are gone.
        auto* v = Variation<TransactionParticleEmitter>(c.tokens, 0.3f);
        std::vector<int32_t> gains, spends, ticks, firsts, lasts;
        Keep(v->OnFinishedTick.Add([&](int32_t t) { ticks.push_back(t); }));
        Keep(v->OnFirstTick.Add([&](int32_t t) { firsts.push_back(t); }));
        Keep(v->OnLastTick.Add([&](int32_t t) { lasts.push_back(t); }));
        host->StartRoutine(v->StartTransaction(
            c.value, std::nullopt, std::nullopt, [&](int32_t n) { gains.push_back(n); },
            [&](int32_t n) { spends.push_back(n); }));
        // Longer than the 0.3 s of the transaction, so all its tokens have had their turn.
        rt().StepSeconds(0.5, 0.05);
        EXPECT_EQ(gains, c.gains);
        EXPECT_EQ(spends, c.spends);
        EXPECT_EQ(ticks, c.ticks);
        // The first and last events are checked where all tokens are used. In the case of 2 over 5
        // the value is gone before the last token comes.
        if (c.ticks.size() == 3u) {
            EXPECT_EQ(firsts, std::vector<int32_t>{c.ticks.front()});
            EXPECT_EQ(lasts, std::vector<int32_t>{c.ticks.back()});
        }
    }
}

TEST_F(VisualTransactionTest, TokensComeOnePauseApartAndASpendWithTheCurrencyStopsAtTheAmount) {
    auto* money = rt().CreateAsset<Resource>("Money");
    // Less than the 20 to be spent, so the change is cut to -7 before it is split into -4 and -3.
    money->SetCurrentValue(7);
    auto* v = Variation<TransactionParticleEmitter>(2, 1.f);
    host->StartRoutine(v->StartTransactionWithCurrency(-20, money));
    // No step has run since the start: the routine applies its first token within StartRoutine.
    EXPECT_EQ(money->CurrentValue(), 3) << "the first token at once: floor(-7 / 2) is -4";
    // Two tokens over 1 s come 0.5 s apart, so nothing may change at 0.25 s. The next check is at
    // 0.75 s, after the second token has taken the remaining 3.
    rt().StepSeconds(0.25, 0.05);
    EXPECT_EQ(money->CurrentValue(), 3);
    rt().StepSeconds(0.5, 0.05);
    EXPECT_EQ(money->CurrentValue(), 0) << "never below 0";
}

TEST_F(VisualTransactionTest, AnArcTokenFliesToTheTargetHopsLandsThenGoes) {
    // With one token there is nothing to spread out, hence a duration of 0; the length of the
    // flight is set separately below.
    auto* v = Variation<TransactionArcMovement>(1, 0.f);
    v->objectMovementDuration = 1.f;
    // The hop's height over the flight, as time and value: it rises from 0 to its full height of 1
    // at the halfway point.
    v->curveMovement.keys = {{0.f, 0.f}, {0.5f, 1.f}};
    int arrived = 0;
    host->StartRoutine(v->StartTransaction(
        5, std::nullopt, std::nullopt, [&](int32_t) { ++arrived; }, nullptr));
    // The token is created inside the transaction, so the test finds it through its movement
    // component. It is there before the first step.
    auto movements = rt().FindObjectsOfType<Quenlo::Bank::ArcMovement>();
    ASSERT_EQ(movements.size(), 1u);
    SceneObject& flying = movements[0]->Owner();
    rt().StepSeconds(0.5, 0.05);
    EXPECT_EQ(arrived, 0);
    // Half of the 1 s flight covers half of the 4 units. The tolerance of 0.2 is the distance of
    // one step of 0.05 s.
    EXPECT_NEAR(flying.GetTransform().Position().x, 2.f, 0.2f);
    EXPECT_GT(flying.GetTransform().Child(0)->LocalPosition().y, 0.5f) << "the first child hops";
    // 1.1 s in total, just past the landing. The token is switched off but still exists, so flying
    // can still be read here.
    rt().StepSeconds(0.6, 0.05);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(flying.ActiveSelf());
    EXPECT_EQ(flying.GetTransform().Position(), target->GetTransform().Position());
    // The object goes a step later, and flying must not be used from here on. The search includes
    // inactive objects, as a token that was merely switched off would otherwise be missed.
    rt().Step(0.05);
    EXPECT_TRUE(rt().FindObjectsOfType<Quenlo::Bank::ArcMovement>(true).empty()) << "the movement goes with it";
}

TEST_F(VisualTransactionTest, TheMonitorTotalsTicksUntilTheTransactionIsQuiet) {
    auto* monitor = rt().CreateObject("Monitor").AddComponent<WatchEverything>();
    // The quiet time that ends a transaction. It must be longer than the 0.4 s between ticks, or
    // the total would be reported in pieces.
    monitor->transactionEndTimer = 1.f;
    monitor->Begin();
    EXPECT_EQ(monitor->subscribed, 1);
    std::vector<std::tuple<int32_t, std::string, std::string>> ended;
    std::vector<int32_t> ticks;
    // The two events belong to the class and not to this monitor, so a handler hears whichever
    // monitor reports.
    Keep(TransactionMonitor::OnAnyTransactionEnded.Add(
        [&](int32_t total, std::string currency, std::string tag) { ended.emplace_back(total, currency, tag); }));
    Keep(TransactionMonitor::OnAnyTransactionTick.Add([&](int32_t t) { ticks.push_back(t); }));

    auto* v = Variation<TransactionParticleEmitter>(3, 1.2f);
    monitor->StartMonitoringTransaction(v, "Money", "Sale");
    monitor->StartMonitoringTransaction(v, "Money", "Sale");  // already watched
    EXPECT_EQ(monitor->currentlyRunningTransactions.size(), 1u);
    // Without callbacks the amounts go nowhere; the monitor hears of them through the
    // transaction's own events.
    host->StartRoutine(v->StartTransaction(9, std::nullopt, std::nullopt, nullptr, nullptr));
    rt().StepSeconds(1.5, 0.05);  // the ticks come 0.4 s apart, the last at 0.8 s
    // 1.5 s is 0.7 s after the last tick, still within the quiet time of 1 s. The end is due at
    // about 1.8 s, which the next second of steps passes.
    EXPECT_TRUE(ended.empty());
    rt().StepSeconds(1.0, 0.05);
    ASSERT_EQ(ended.size(), 1u);
    // A transaction that was watched twice would have been counted twice, as 18.
    EXPECT_EQ(ended[0], std::make_tuple(9, std::string("Money"), std::string("Sale")));
    EXPECT_EQ(ticks, (std::vector<int32_t>{3, 3, 3}));
    EXPECT_TRUE(monitor->currentlyRunningTransactions.empty());
    monitor->TearDown();
    EXPECT_EQ(monitor->subscribed, 0);
}

}  // namespace
}  // namespace bank_test
