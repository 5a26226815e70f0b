// The whole run killed with SIGKILL at random frames of every stage and restarted on the same data folder,
// as a player's relaunch does: every store stays readable, nothing bought goes back, and the money (with
// what it has paid for) is never below what the killed run held at the end of its last frame.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "../DemoMarket.h"
#include "ScriptedPlayer.h"
#include "WholeRun.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Grid/BuyableLand.h"
#include "src/Quenlo.Grid/GridCell.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/NewMarkets/BuyNewMarketExpansion.h"

namespace {

using markettest::WholeRun;

constexpr auto& kExpansions = markettest::kFirstMarketExpansions;
constexpr std::array<const char*, 2> kHires{"staff.cashier", "staff.helper"};

// The start-up scene on the data folder as it stands, into whichever market it leads to.
bool LoadIntoMarket(engine::Runtime& rt) {
    markettest::LoadDemoContent(rt);
    rt.Service<engine::SceneLoader>().LoadScene(0);
    auto inMarket = [&rt] { return rt.ActiveScene() && rt.ActiveScene()->Name().starts_with("Market"); };
    for (double t = 0; t < 60.0 && !inMarket(); t += 0.02) rt.Step(0.02);
    if (!inMarket()) return false;
    rt.StepSeconds(3.5, 0.02);
    return true;
}

// What the run holds at the end of a frame. `holdings` is the wallet plus what it has paid into the
// scene's expansions, land cells and hires: paying moves money between the two, only collecting adds.
struct Snapshot {
    int stage = 0;
    std::string scene;
    long long cash = 0, holdings = 0;
    int marketLevel = 0, hires[kHires.size()] = {}, lands = 0;
    // Bit i: the scene's expansion i (kExpansions, then the new market) is bought, or not in it.
    unsigned owned = 0;

    static Snapshot Of(engine::Runtime& rt, WholeRun& run, int stage) {
        Snapshot s;
        s.stage = stage;
        s.scene = run.Scene();
        s.cash = s.holdings = run.Cash();
        s.marketLevel = run.Upgrade("market.level")->Level();
        for (size_t i = 0; i < kHires.size(); ++i) {
            auto* hire = run.Upgrade(kHires[i]);
            s.hires[i] = hire->Level();
            if (auto* cost = hire->CostAttribute())
                for (int level = 1; level <= s.hires[i]; ++level) s.holdings += cost->GetValue(level);
        }
        // A bought expansion rebuilds without its buyable object, so what it was paid is read as stored, and
        // one the scene lacks counts as bought.
        auto& stored = engine::StoredSettings::Current();
        for (const char* market : {"Market1", "Market2"})
            for (const char* expansion : {"gumball", "vending", "dairy", "newMarket"})
                s.holdings += stored.GetInt(std::string(market) + ".Expansion." + expansion + ".Paid");
        s.owned = (1u << (kExpansions.size() + 1)) - 1;
        for (auto* e : rt.FindObjectsOfType<Quenlo::Tillbrook::Interactables::ExpansionBuyable>(true)) {
            const auto* name = std::find(kExpansions.begin(), kExpansions.end(), e->Owner().Name());
            const bool newMarket = dynamic_cast<Quenlo::Tillbrook::NewMarkets::BuyNewMarketExpansion*>(e) != nullptr;
            if (name == kExpansions.end() && !newMarket) continue;
            const unsigned bit =
                1u << (newMarket ? kExpansions.size() : static_cast<size_t>(name - kExpansions.begin()));
            if (e->CostRemaining() > 0) s.owned &= ~bit;
        }
        for (auto* land : rt.FindObjectsOfType<Quenlo::Grid::BuyableLand>(true)) s.holdings -= land->Price();
        for (auto* cell : rt.FindObjectsOfType<Quenlo::Grid::GridCell>(true)) s.lands += cell->Active() ? 1 : 0;
        return s;
    }

    std::string Line() const {
        std::ostringstream out;
        out << "S " << stage << ' ' << scene << ' ' << cash << ' ' << holdings << ' ' << marketLevel << ' ' << hires[0]
            << ' ' << hires[1] << ' ' << lands << ' ' << owned << '\n';
        return out.str();
    }
    static bool Parse(std::istringstream& in, Snapshot& s) {
        return static_cast<bool>(in >> s.stage >> s.scene >> s.cash >> s.holdings >> s.marketLevel >> s.hires[0] >>
                                 s.hires[1] >> s.lands >> s.owned);
    }
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) { return out << s.Line(); }

// Each stage says whether the data folder already holds it and plays it if not, so a restarted run goes on
// where the killed one stood.
struct Stage {
    const char* name;
    std::function<bool()> done, play;
};

std::vector<Stage> StagesOf(engine::Runtime& rt, markettest::ScriptedPlayer& player, WholeRun& run) {
    auto inSecond = [&run] { return run.Scene() == "Market2"; };
    auto hired = [&run](const char* id) { return run.Upgrade(id)->Level() >= 1; };
    auto landBought = [&rt] {
        auto* object = rt.FindObjectByName("LandCell10");
        auto* cell = object ? object->GetComponent<Quenlo::Grid::GridCell>() : nullptr;
        return cell && cell->Active();
    };
    // Once bought, an expansion's buyable object is gone.
    auto bought = [&run, inSecond](const char* name) {
        return inSecond() || !run.Day().Expansion(name) || run.Owned(name);
    };
    auto expansion = [&run, bought](const char* name) {
        return Stage{name, [bought, name] { return bought(name); }, [&run, name] { return run.EarnAndExpand(name); }};
    };
    return {
        {"first day", [bought] { return bought("Expansion gumball"); },
         [&run, &player] {
             // The tutorial's own day where it stands; a run killed half through it earns on with ordinary
             // days until the gumball machine is paid.
             auto& day = run.Day();
             player.WalkTo(player.Position() + engine::Vec3(0, 0, 1.5f), 0.5f, 5.f);
             (void)(day.StockShelves() && day.BoostExoticShelf() && day.OpenWithFloorButton() &&
                    day.ServeUntilClosed() && day.CollectPile());
             return run.EarnAndExpand("Expansion gumball");
         }},
        {"cashier hired", [inSecond, hired] { return inSecond() || hired("staff.cashier"); },
         [&run] { return run.Hire("CashierHire"); }},
        {"puddle cleaned", [&run, inSecond] { return inSecond() || run.Tutorial("tutorials.cleaning")->IsDone(); },
         [&run] { return run.CleanPuddle(); }},
        // Neither leaves a mark of its own in the store: a run that gets past them buys the vending
        // machine, and one killed before that meets them again.
        {"suitcase collected", [bought] { return bought("Expansion vending"); },
         [&run] { return run.CollectSuitcase(); }},
        {"rich customer served", [bought] { return bought("Expansion vending"); },
         [&run] { return run.ServeRichCustomer(); }},
        expansion("Expansion vending"),
        expansion("Expansion dairy"),
        {"helper hired", [inSecond, hired] { return inSecond() || hired("staff.helper"); },
         [&run] { return run.Hire("HelperHire"); }},
        // Bought in a run killed before the journey reached the second market: the relaunch takes it.
        {"second market", inSecond,
         [&rt, &run, &player, inSecond] {
             if (!rt.FindObjectsOfType<Quenlo::Tillbrook::NewMarkets::BuyNewMarketExpansion>(true).empty())
                 return run.TravelToSecondMarket();
             const bool arrived = player.StandUntil(inSecond, 90.f);
             run.failure =
                 arrived ? "" : "the new market is bought, but the journey does not come (in " + run.Scene() + ")";
             return arrived;
         }},
        {"franchise income",
         [&run, landBought] { return landBought() || run.Tutorial("tutorials.franchise")->IsDone(); },
         [&run] { return run.CollectFranchise(); }},
        {"land cell", landBought, [&run] { return run.BuyLandCell(); }},
        // The last stage, taken again by a run restarted in it.
        {"double wave", [] { return false; }, [&run] { return run.TakeDoubleWave(); }},
    };
}
constexpr int kStageCount = 12;

// The child: plays the stages not yet held, one line per frame ("S <snapshot>"), then "D" at the end or
// "X <where it got stuck>". After each line it waits for the parent's go for the line before, so it runs at
// most one frame ahead of what the parent has read: a kill lands in the frame after the last line read.
[[noreturn]] void PlayWholeRun(int out, int go) {
    engine::Log::SetEcho(false);
    auto send = [out](const std::string& line) {
        if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
    };
    engine::Runtime rt;
    if (!LoadIntoMarket(rt)) {
        send("X the start-up scene led into no market\n");
        _exit(1);
    }
    markettest::ScriptedPlayer player(rt);
    WholeRun run(rt, player);
    int stage = 0;
    auto report = [&] {
        send(Snapshot::Of(rt, run, stage).Line());
        char token = 0;
        if (read(go, &token, 1) != 1) _exit(3);
    };
    player.afterFrame = report;
    auto stages = StagesOf(rt, player, run);
    for (; stage < kStageCount; ++stage) {
        report();
        // The avatar can be hemmed in by the staff or the queue; as a person would, the script tries again.
        std::string failures;
        const auto& now = stages[static_cast<size_t>(stage)];
        bool held = now.done();
        for (int tries = 0; tries < 3 && !held; ++tries) {
            run.failure.clear();
            held = now.play();
            if (!held) failures += " [" + run.failure + "]";
        }
        if (!held) {
            send(std::string("X ") + now.name + ":" + failures + "\n");
            _exit(1);
        }
    }
    send("D\n");
    _exit(0);
}

unsigned SeedFromEnvironment() {
    const char* given = std::getenv("TILLBROOK_CRASH_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261227u;
}

class WholeRunCrashTest : public engine::testing::RuntimeTest {
protected:
    ~WholeRunCrashTest() override { runtime_.reset(); }
};

TEST_F(WholeRunCrashTest, KilledAtRandomFramesOfEveryStageNothingBoughtOrPaidIsLost) {
    const unsigned seed = SeedFromEnvironment();
    std::cout << "[ crash run ] seed " << seed << " (TILLBROOK_CRASH_SEED=" << seed << " replays it)\n";
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A stage's n-th kill falls at a frame drawn within its first 100 * 2^n frames, and never beyond the
    // frames it last took to play through in one run: short stages are hit before they pass (they cannot
    // come back), long ones are hit all along.
    constexpr int kKillsPerStage = 5;
    std::array<int, kStageCount> kills{}, stageFrames{}, stuckRuns{};
    stageFrames.fill(1 << 30);
    auto killFrame = [&](int stage) {
        const size_t s = static_cast<size_t>(stage);
        if (kills[s] >= kKillsPerStage) return 0;
        return std::uniform_int_distribution<int>(1, std::min(100 << kills[s], stageFrames[s]))(random);
    };
    Snapshot floor;                           // the most of each bought thing any run or restart has held
    std::map<std::string, unsigned> ownedIn;  // the expansions bought, by scene
    bool finished = false;
    for (int attempt = 0; attempt < 160 && !finished; ++attempt) {
        SCOPED_TRACE("run " + std::to_string(attempt));
        runtime_.reset();
        engine::StoredSettings::CloseCurrent();
        int lines[2], goes[2];
        ASSERT_EQ(pipe(lines), 0);
        ASSERT_EQ(pipe(goes), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(lines[0]);
            close(goes[1]);
            PlayWholeRun(lines[1], goes[0]);
        }
        close(lines[1]);
        close(goes[0]);
        FILE* reports = fdopen(lines[0], "r");
        auto letGo = [&goes] { return write(goes[1], "g", 1) == 1; };
        letGo();

        Snapshot last;
        bool reported = false, killed = false, done = false;
        std::string stuck;
        int stage = -1, framesInStage = 0, killAt = 0;
        char buffer[8192];
        auto take = [&](const std::string& text) {
            std::istringstream in(text);
            char kind = 0;
            in >> kind;
            if (kind == 'S' && Snapshot::Parse(in, last)) return reported = true;
            if (kind == 'D') {
                done = true;
                if (framesInStage > 1) stageFrames[static_cast<size_t>(stage)] = framesInStage;
            }
            if (kind == 'X') stuck = text;
            return false;
        };
        while (std::fgets(buffer, sizeof buffer, reports)) {
            if (!take(buffer)) continue;
            if (last.stage != stage) {
                // A stage already held passes in its first line; only one played through says how long it is.
                if (stage >= 0 && framesInStage > 1) stageFrames[static_cast<size_t>(stage)] = framesInStage;
                stage = last.stage;
                framesInStage = 0;
                killAt = killFrame(stage);
            }
            if (++framesInStage == killAt) {
                killed = true;
                break;
            }
            letGo();
        }
        if (killed) kill(child, SIGKILL);
        close(goes[1]);
        // The frame the kill interrupted may have finished and reported before the signal landed.
        while (std::fgets(buffer, sizeof buffer, reports)) take(buffer);
        fclose(reports);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(reported) << "the run reported a frame before it ended";
        if (!stuck.empty()) {
            // The scripted player can get stuck where a person would relaunch; a stage that stays stuck
            // after relaunches is a fault.
            std::cout << "[ crash run ] relaunched after: " << stuck;
            ASSERT_LT(++stuckRuns[static_cast<size_t>(last.stage)], 3) << stuck;
        } else if (killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++kills[static_cast<size_t>(stage)];
        } else {
            ASSERT_TRUE(done && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run ended unfinished";
        }
        finished = done && !killed;

        runtime_ = std::make_unique<engine::Runtime>();
        log.Clear();
        ASSERT_TRUE(LoadIntoMarket(rt())) << "the restart leads into a market";
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "settings")) << "stored settings readable";
        EXPECT_FALSE(log.Contains("kept aside")) << "no store had to be set aside";
        markettest::ScriptedPlayer player(rt());
        WholeRun run(rt(), player);
        const Snapshot now = Snapshot::Of(rt(), run, last.stage);

        if (last.scene == now.scene) ownedIn[last.scene] |= last.owned;
        EXPECT_EQ(ownedIn[now.scene] & ~now.owned, 0u)
            << "an expansion bought went back; last frame " << last << "now " << now;
        for (const Snapshot* before : {&last, &floor}) {
            EXPECT_GE(now.marketLevel, before->marketLevel) << "market level; last frame " << last << "now " << now;
            for (size_t i = 0; i < kHires.size(); ++i)
                EXPECT_GE(now.hires[i], before->hires[i]) << kHires[i] << "; last frame " << last << "now " << now;
            EXPECT_GE(now.lands, before->lands) << "land cells; last frame " << last << "now " << now;
        }
        if (now.scene == last.scene)
            EXPECT_GE(now.holdings, last.holdings) << "money and payments; last frame " << last << "now " << now;
        else  // only across the journey, where nothing is paid
            EXPECT_GE(now.cash, last.cash) << "money; last frame " << last << "now " << now;
        floor.marketLevel = std::max(floor.marketLevel, now.marketLevel);
        for (size_t i = 0; i < kHires.size(); ++i) floor.hires[i] = std::max(floor.hires[i], now.hires[i]);
        ownedIn[now.scene] |= now.owned;
        floor.lands = std::max(floor.lands, now.lands);
        if (HasFailure()) break;
    }
    EXPECT_TRUE(finished) << "the run reached its last stage";
    EXPECT_TRUE(floor.lands > 0 && floor.hires[0] >= 1 && floor.hires[1] >= 1 && floor.marketLevel >= 1)
        << "the restarted runs got everything bought";
    std::string perStage;
    int total = 0;
    for (int s = 0; s < kStageCount; ++s) {
        perStage += " " + std::to_string(kills[static_cast<size_t>(s)]);
        total += kills[static_cast<size_t>(s)];
        EXPECT_GE(kills[static_cast<size_t>(s)], 1) << "stage " << s << " was killed";
    }
    EXPECT_GE(total, 40);
    std::string frames;
    for (int f : stageFrames) frames += f == 1 << 30 ? std::string(" -") : " " + std::to_string(f);
    std::cout << "[ crash run ] kills per stage:" << perStage
              << "; frames of each stage's last unbroken pass:" << frames << '\n';
}

}  // namespace
