// Test fixture: a tutorial "Main" of two steps, and a log of every notification layer of tutorials and
// steps in the order they are raised.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Tutorials/Step.h"
#include "src/Quenlo.Tutorials/Tutorial.h"

namespace tutorialtest {

using Quenlo::Tutorials::Step;
using Quenlo::Tutorials::Tutorial;

class TutorialTest : public engine::testing::RuntimeTest {
protected:
    TutorialTest() {
        rt().CreateScene("Main");
        main = MakeTutorial("Main", {"Shelf", "Cashier"});
    }
    ~TutorialTest() override {
        for (auto t : classTokens) Remove(t);
    }

    Tutorial* MakeTutorial(const std::string& name, const std::vector<std::string>& stepNames) {
        auto* t = rt().CreateAsset<Tutorial>(name);
        for (auto& s : stepNames) {
            auto* step = rt().CreateAsset<Step>(s);
            step->tutorial.Reset(t);
            t->AddStep(step);
        }
        return t;
    }
    Step* StepOf(Tutorial* t, size_t i) { return t->steps[i].Get(); }
    static std::string NameOf(const Step* s) { return s ? s->Name() : "none"; }

    // Records every layer of the tutorial and its steps, each line naming the layer and its argument.
    void Record(Tutorial* t) {
        auto add = [this](const std::string& line) { events.push_back(line); };
        t->OnTutorialStarted.Add([add] { add("started"); });
        t->OnTutorialEnded.Add([add] { add("ended"); });
        t->OnTutorialSkipped.Add([add] { add("skipped"); });
        t->OnTutorialAdvanced.Add([add] { add("advanced"); });
        t->OnTutorialStepChanged.Add([add](Step* s) { add("stepChanged " + NameOf(s)); });
        t->OnStepCompleted.Add([add](Step* s) { add("stepCompleted " + NameOf(s)); });
        t->OnTutorialStartedEditorEvent.AddListener([add] { add("list started"); });
        t->OnTutorialEndedEditorEvent.AddListener([add] { add("list ended"); });
        t->OnTutorialSkippedEditorEvent.AddListener([add] { add("list skipped"); });
        t->OnTutorialAdvancedEditorEvent.AddListener([add] { add("list advanced"); });
        t->OnTutorialStepChangedEditorEvent.AddListener([add](Step* s) { add("list stepChanged " + NameOf(s)); });
        t->OnStepCompletedEditorEvent.AddListener([add](Step* s) { add("list stepCompleted " + NameOf(s)); });
        for (auto& ref : t->steps) {
            Step* s = ref.Get();
            s->OnStart.Add([add, s] { add("start " + s->Name()); });
            s->OnEnd.Add([add, s] { add("end " + s->Name()); });
        }
        classTokens.push_back(Tutorial::OnAnyTutorialStarted.Add([add](Tutorial*) { add("any started"); }));
        classTokens.push_back(Tutorial::OnAnyTutorialEnded.Add([add](Tutorial*) { add("any ended"); }));
        classTokens.push_back(Tutorial::OnAnyTutorialSkipped.Add([add](Tutorial*) { add("any skipped"); }));
        classTokens.push_back(Tutorial::OnAnyTutorialAdvanced.Add([add](Tutorial*) { add("any advanced"); }));
        classTokens.push_back(
            Tutorial::OnAnyTutorialStepChanged.Add([add](Tutorial*, Step* s) { add("any stepChanged " + NameOf(s)); }));
        classTokens.push_back(
            Tutorial::OnAnyStepCompleted.Add([add](Tutorial*, Step* s) { add("any stepCompleted " + NameOf(s)); }));
        classTokens.push_back(Step::OnAnyStepStarted.Add([add](Step* s) { add("any start " + s->Name()); }));
        classTokens.push_back(Step::OnAnyStepEnd.Add([add](Step* s) { add("any end " + s->Name()); }));
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    int32_t StoredIndex(const std::string& name) {
        return engine::StoredSettings::Current().GetInt("Quenlo.Tutorials." + name + ".Index", -1);
    }

    Tutorial* main = nullptr;
    std::vector<std::string> events;

private:
    // Class-wide events outlive the runtime; each token is removed from whichever event holds it.
    void Remove(engine::EventToken t) {
        Tutorial::OnAnyTutorialStarted.Remove(t);
        Tutorial::OnAnyTutorialEnded.Remove(t);
        Tutorial::OnAnyTutorialSkipped.Remove(t);
        Tutorial::OnAnyTutorialAdvanced.Remove(t);
        Tutorial::OnAnyTutorialStepChanged.Remove(t);
        Tutorial::OnAnyStepCompleted.Remove(t);
        Step::OnAnyStepStarted.Remove(t);
        Step::OnAnyStepEnd.Remove(t);
    }
    std::vector<engine::EventToken> classTokens;
};

}  // namespace tutorialtest
