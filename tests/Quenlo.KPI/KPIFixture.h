// A run with a save store, a frame-rate meter and an analytics manager built in code, with back ends that
// record every call they get, and restarts that end the run the way the game does.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../Quenlo.SaveSystem/SaveTestFixture.h"
#include "engine/services/NumberText.h"
#include "src/Quenlo.KPI/KPIManager.h"
#include "src/Quenlo.KPI/MilestoneFormatter.h"
#include "src/Quenlo.KPI/QuenloKPISubscriber.h"
#include "src/Quenlo.KPI/SDKKPIIntegration.h"
#include "src/Quenlo.Utils/Diagnostics/FPSCounter.h"

namespace kpi_test {

using namespace Quenlo::KPI;
using Quenlo::SaveSystem::Save;

// Writes each call as one line: "<tag> <kind> <what>".
class RecordingKPI : public SDKKPIIntegration {
public:
    // Not owned. While it is null, calls are dropped; otherwise the vector must outlive this back
    // end.
    std::vector<std::string>* out = nullptr;
    std::string tag;

    void Initialize() override { Put("Initialize"); }
    void End() override { Put("End"); }
    void TrackDesignEvent(const std::vector<std::string>& parts, float value, const CustomFields* fields) override {
        std::string text = "design";
        // The text equals "design" only before the first part is added, which picks a space for
        // that part and " : " for later ones: {"A", "B"} with value 0 gives "design A : B = 0".
        for (auto& p : parts) text += (text == "design" ? " " : " : ") + p;
        text += " = " + engine::NumberText::General(value);
        if (fields)
            for (auto& [key, v] : *fields)
                if (auto* d = std::get_if<double>(&v)) text += " [" + key + "=" + engine::NumberText::General(*d) + "]";
        Put(text);
    }
    void TrackProgressionEvent(const std::string& level, ProgressionStatus status, const CustomFields*) override {
        Put("progression " + level + " " + NameOf(status));
    }
    // Returns the same word that progression lines end with.
    std::string GetProgressionTypeName(ProgressionStatus status) override { return NameOf(status); }
    void TrackResourceEvent(int32_t flow, const std::string& currency, float amount, const std::string& type,
                            const std::string& id) override {
        Put("resource " + std::to_string(flow) + " " + currency + " " + engine::NumberText::General(amount) + " " +
            type + " " + id);
    }
    void TrackAdEvent(AdType type, AdAction action, const std::string& network, const std::string& placement) override {
        Put("ad " + NameOf(type) + " " + NameOf(action) + " " + network + " " + placement);
    }

private:
    void Put(const std::string& line) {
        // An empty tag adds no leading space, so a lone back end records "Initialize" where one
        // tagged "A" records "A Initialize".
        if (out) out->push_back(tag.empty() ? line : tag + " " + line);
    }
};

// Assembles a run step by step: store and meter first, then assets, then the manager that uses
// them. StartKPIRun does all of it for tests that need only the usual setup; the others call the
// helpers themselves to vary an entry, a threshold or the moment a frame is stepped.
class KPITest : public save_test::SaveTest {
protected:
    // The runtime has to go first. Members of this class are destroyed before those of its base,
    // so back ends called during a later shutdown would write into `calls` after it was gone.
    ~KPITest() override { runtime_.reset(); }

    // The run's save store and frame-rate meter.
    void StartStore() {
        StartRun();
        auto& fps = rt().CreateDormantObject("FPS", nullptr, *rt().ActiveScene());
        fps.AddComponent<Quenlo::Utils::FPS::FPSCounter>();
        rt().BringToLife(fps);
    }

    // All back ends write into the one `calls` vector, so their lines interleave in true call
    // order and the tag tells them apart.
    RecordingKPI* Backend(const std::string& tag = {}) {
        auto* backend = rt().CreateAsset<RecordingKPI>(tag.empty() ? "Recording" : tag);
        backend->out = &calls;
        backend->tag = tag;
        return backend;
    }

    MilestoneFormatter* Formatter(std::vector<float> thresholds) {
        auto* f = rt().CreateAsset<MilestoneFormatter>("Formatter");
        f->Thresholds = std::move(thresholds);
        return f;
    }

    // The standard subscriber asset with play minutes 0, 5, 10, frame rates 0, 30, 60 and money 0, 100, 1000.
    template <class S = QuenloKPISubscriber>
    S* Subscriber(DevelopingStage stage = DevelopingStage::CPI) {
        // Each formatter is a separate asset, so a test can change the thresholds of one without
        // affecting the other two.
        auto* s = rt().CreateAsset<S>("Subscriber");
        s->developingStage = stage;
        s->playTimeFormatter = Formatter({0, 5, 10});
        s->fpsFormatter = Formatter({0, 30, 60});
        s->totalCoinsFormatter = Formatter({0, 100, 1000});
        return s;
    }

    // A manager on its own object, created as a scene load creates it.
    KPIManager* Manager(std::vector<KPIManager::SDKEntry> entries, KPISubscriber* subscriber, bool logKpis = false) {
        // The object stays dormant until its fields are set, because the manager picks and
        // initializes its back ends as it comes to life. Matching back ends have therefore
        // recorded "Initialize" before this returns.
        auto& object = rt().CreateDormantObject("KPIManager", nullptr, *rt().ActiveScene());
        auto* manager = object.AddComponent<KPIManager>();
        manager->SDKImplementations = std::move(entries);
        manager->KPISubscriberRef.Reset(subscriber);
        manager->logKpis = logKpis;
        rt().BringToLife(object);
        return manager;
    }

    // The default platform is the one these tests run as, so an entry matches unless the test
    // names others. A null back end gives an entry that is listed but not set.
    static KPIManager::SDKEntry Entry(SDKKPIIntegration* backend,
                                      std::vector<engine::Platform> platforms = {engine::Platform::LinuxPlayer}) {
        KPIManager::SDKEntry entry;
        entry.SDKImplementation.Reset(backend);
        entry.RuntimePlatforms = std::move(platforms);
        return entry;
    }

    // A whole run up to the frame after the subscriber's late subscription.
    template <class S = QuenloKPISubscriber>
    S* StartKPIRun(DevelopingStage stage = DevelopingStage::CPI) {
        StartStore();
        S* asset = Subscriber<S>(stage);
        manager = Manager({Entry(Backend())}, asset);
        rt().StepFrames(2);
        // The manager runs a copy of the asset, so the copy is returned; counters read from
        // `asset` would not be those of the run. The cast gives null if the copy is not an S.
        return dynamic_cast<S*>(manager->KPISubscriber.Get());
    }

    // Local time = UTC on the given day at noon.
    static void SetDate(int year, unsigned month, unsigned day) {
        using namespace std::chrono;
        // Noon with a zero offset keeps the local and UTC dates equal and far from midnight. The
        // clock is frozen there, so stepping frames does not move the date.
        const auto noon = sys_days(std::chrono::year(year) / month / day) + hours(12);
        engine::Application::SetWallClock([noon] { return noon; }, seconds(0));
    }

    // Matches anywhere in the line and keeps call order. "Milestone" finds both play-time reports,
    // while "design PlayTimeMilestoneReached" leaves out the session one.
    std::vector<std::string> Containing(const std::string& text) const {
        std::vector<std::string> found;
        for (auto& c : calls)
            if (c.find(text) != std::string::npos) found.push_back(c);
        return found;
    }

    // Belongs to the fixture, not to the run, so it keeps growing across RestartGame until a test
    // clears it.
    std::vector<std::string> calls;
    // Set only by StartKPIRun; tests that call Manager directly keep the returned pointer
    // themselves.
    KPIManager* manager = nullptr;
};

}  // namespace kpi_test
