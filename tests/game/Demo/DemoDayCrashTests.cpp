// The scripted day killed at random frames (a child process ended with SIGKILL) and restarted: every store
// stays readable, and the money plus what was paid into expansions is never less than it was after the
// last payment the dead run completed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include "../DemoMarket.h"
#include "DemoDay.h"
#include "ScriptedPlayer.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Bank/Buyer.h"
#include "src/Quenlo.Bank/Collector.h"
#include "src/game/Cashier/CashierBehavior.h"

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

// The day the child plays, as the day's test plays it. Writes a line per frame: "P <holdings>" once a
// payment has completed in it, else "F".
[[noreturn]] void PlayAndReport(int fd) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    markettest::LoadDemoFromStart(rt);
    markettest::ScriptedPlayer player(rt);
    markettest::DemoDay day(rt, player);
    auto send = [fd](const char* line, int n) {
        if (write(fd, line, static_cast<size_t>(n)) < 0) _exit(3);
    };
    auto report = [&rt, &send] {
        char line[32];
        send(line, std::snprintf(line, sizeof line, "P %lld\n", static_cast<long long>(Holdings(rt))));
    };
    auto* avatar = player.Avatar();
    if (!avatar) _exit(2);
    // A payment is complete once its frame is over: the tick has moved the money and the wallet has stored.
    bool paid = false;
    Quenlo::Bank::Buyer::OnAnyBuy.Add(avatar, [&paid](Quenlo::Bank::Buyer*, int32_t) { paid = true; });
    Quenlo::Bank::Collector::OnAnyCollect.Add(avatar, [&paid](Quenlo::Bank::Collector*, int32_t) { paid = true; });
    player.afterFrame = [&] {
        if (std::exchange(paid, false))
            report();
        else
            send("F\n", 2);
    };
    report();
    day.StockShelves() && day.BoostExoticShelf() && day.OpenWithFloorButton() && day.ServeUntilClosed() &&
        day.CollectPile() && day.BuyExpansion("Expansion gumball");
    _exit(0);
}

class DemoDayCrashTest : public engine::testing::RuntimeTest {};

// Each run goes on from what the killed one left in the same data folder, as a player's relaunch does.
TEST_F(DemoDayCrashTest, KilledAtRandomFramesTheStoresStayReadableAndNothingPaidIsLost) {
    std::mt19937 random(20261226);
    // A day takes some 1900 frames of the script, its payments come in its last few hundred: every other
    // run is killed at a random frame, the others after a random number of payments. A run that ends
    // before its point counts as a run, not as a kill; the next frame is drawn within the frames that run
    // lasted, as a later run resumes a shorter rest of the day.
    std::uniform_int_distribution<int> payments(1, 30);
    int runFrames = 1900;
    int kills = 0;
    for (int attempt = 0; attempt < 60 && kills < 20; ++attempt) {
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
        FILE* reports = fdopen(pipeEnds[0], "r");
        const bool byPayments = attempt % 2 == 1;
        const int killAt =
            byPayments ? payments(random) : std::uniform_int_distribution<int>(1, std::max(runFrames, 1))(random);
        long long last = -1, value = 0;
        char kind[2] = {};
        int seen = 0;
        while (seen < killAt && std::fscanf(reports, "%1s", kind) == 1) {
            const bool payment = kind[0] == 'P' && std::fscanf(reports, "%lld", &value) == 1;
            if (payment) last = value;
            if (payment || !byPayments) ++seen;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        fclose(reports);
        ASSERT_GE(last, 0) << "the child reported before it was killed";
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            ++kills;
        else if (!byPayments)
            runFrames = seen;

        runtime_ = std::make_unique<engine::Runtime>();
        log.Clear();
        markettest::LoadDemoFromStart(rt());
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "settings")) << "stored settings readable";
        EXPECT_FALSE(log.Contains("kept aside")) << "no store had to be set aside";
        EXPECT_GE(Holdings(rt()), last);
    }
    EXPECT_GE(kills, 20);
}

}  // namespace
