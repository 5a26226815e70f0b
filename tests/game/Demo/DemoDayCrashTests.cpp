// The scripted day killed at random frames (a child process ended with SIGKILL) and restarted: every store
// stays readable, and the money plus what was paid into expansions is never less than it was after the
// last payment the dead run completed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <utility>

#include "../DemoMarket.h"
#include "ScriptedPlayer.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Buyer.h"
#include "src/Quenlo.Bank/Collector.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Singletons/MarketPhaseManager.h"

using namespace Quenlo::Tillbrook;

namespace {

// Money in the wallet plus money paid into expansions, as stored: paying moves money between the two,
// collecting adds. A bought expansion rebuilds without its buyable, so its stored payment is what counts.
int64_t Holdings(engine::Runtime& rt) {
    int64_t total = 0;
    auto counters = rt.FindObjectsOfType<Cashier::CashierBehavior>();
    if (!counters.empty() && counters.front()->currency.Get()) total += counters.front()->currency->CurrentValue();
    for (auto& entry : engine::StoredSettings::Current().Entries())
        if (entry.key.find(".Expansion.") != std::string::npos && entry.key.ends_with(".Paid"))
            if (auto paid = engine::StoredSettings::Current().FindInt(entry.key)) total += *paid;
    return total;
}

// The day the child plays: serve from the opening, collect, buy. Reports the holdings after every completed payment.
[[noreturn]] void PlayAndReport(int fd) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    markettest::LoadDemoMarket(rt);
    markettest::ScriptedPlayer player(rt);
    auto report = [&rt, fd] {
        const long long value = Holdings(rt);
        char line[32];
        const int n = std::snprintf(line, sizeof line, "%lld\n", value);
        if (write(fd, line, static_cast<size_t>(n)) < 0) _exit(3);
    };
    auto* avatar = player.Avatar();
    if (!avatar) _exit(2);
    // A payment is complete once its frame is over: the tick has moved the money and the wallet has stored.
    bool paid = false;
    Quenlo::Bank::Buyer::OnAnyBuy.Add(avatar, [&paid](Quenlo::Bank::Buyer*, int32_t) { paid = true; });
    Quenlo::Bank::Collector::OnAnyCollect.Add(avatar, [&paid](Quenlo::Bank::Collector*, int32_t) { paid = true; });
    player.afterFrame = [&] {
        if (std::exchange(paid, false)) report();
    };
    report();
    auto counters = rt.FindObjectsOfType<Cashier::CashierBehavior>();
    player.WalkToStation(counters.front()->cashierTrigger->Owner());
    // Open at once rather than on the Closed timer: what is tested is what a kill leaves behind.
    if (!Singletons::MarketPhaseManager::IsInPhase(Singletons::EMarketPhase::Open))
        Singletons::MarketPhaseManager::ChangePhaseNow();
    player.StandUntil([] { return !Singletons::MarketPhaseManager::IsInPhase(Singletons::EMarketPhase::Open); }, 600.f);
    player.StandUntil([] { return false; }, 2.f);
    player.WalkTo(counters.front()->inventory->Owner().GetTransform().Position(), 0.3f);
    player.StandUntil([&] { return counters.front()->inventory->IsEmpty(); }, 60.f);
    if (auto* gumball = rt.FindObjectByName("Expansion gumball")) {
        player.WalkTo(gumball->GetTransform().Position(), 0.3f);
        player.StandUntil([] { return false; }, 10.f);
    }
    _exit(0);
}

class DemoDayCrashTest : public engine::testing::RuntimeTest {};

TEST_F(DemoDayCrashTest, KilledAtRandomFramesTheStoresStayReadableAndNothingPaidIsLost) {
    std::mt19937 random(20261226);
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE(attempt);
        runtime_.reset();
        engine::StoredSettings::CloseCurrent();
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            PlayAndReport(pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Let it run a random number of reports (payments), then kill it without warning.
        FILE* reports = fdopen(pipeEnds[0], "r");
        std::uniform_int_distribution<int> payments(1, 400);
        const int killAfter = payments(random);
        long long last = -1, value = 0;
        for (int seen = 0; seen < killAfter && std::fscanf(reports, "%lld", &value) == 1; ++seen) last = value;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        fclose(reports);
        ASSERT_GE(last, 0) << "the child reported before it was killed";

        runtime_ = std::make_unique<engine::Runtime>();
        log.Clear();
        markettest::LoadDemoMarket(rt());
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "settings")) << "stored settings readable";
        EXPECT_FALSE(log.Contains("kept aside")) << "no store had to be set aside";
        EXPECT_GE(Holdings(rt()), last);
    }
}

}  // namespace
