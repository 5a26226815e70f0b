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

// Keeps one runtime, the tutorial main with steps Shelf and Cashier, and one shared log. A test
// calls Record to subscribe, acts on the tutorial, then compares what Take returns. Subscriptions
// on a tutorial or step go through Keep, while those on the class-wide events go into classTokens
// and are taken off by the destructor.
class TutorialTest : public engine::testing::RuntimeTest {
protected:
    TutorialTest() {
        rt().CreateScene("Main");
        main = MakeTutorial("Main", {"Shelf", "Cashier"});
    }
    // The recorded callbacks hold a pointer to this fixture, so one left on a class-wide event
    // would write into a destroyed object when a later test raises that event.
    ~TutorialTest() override {
        for (auto t : classTokens) Remove(t);
    }

    // The order of stepNames becomes the step order, so name i is the step at index i. Each step
    // is given its tutorial before it is added. Names also form the stored keys, such as
    // "Quenlo.Tutorials.Main.Index" and "Shelf_Progress", so two assets of one test should not
    // share a name.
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
    // A step change can carry no step, as when a resuming tutorial has nothing stored, so null
    // becomes "none" instead of being dereferenced.
    static std::string NameOf(const Step* s) { return s ? s->Name() : "none"; }

    // Records every layer of the tutorial and its steps, each line naming the layer and its argument.
    void Record(Tutorial* t) {
        // Each callback below copies add, because this local is gone by the time an event is
        // raised.
        auto add = [this](const std::string& line) { events.push_back(line); };
        Keep(t->OnTutorialStarted.Add([add] { add("started"); }));
        Keep(t->OnTutorialEnded.Add([add] { add("ended"); }));
        Keep(t->OnTutorialSkipped.Add([add] { add("skipped"); }));
        Keep(t->OnTutorialAdvanced.Add([add] { add("advanced"); }));
        Keep(t->OnTutorialStepChanged.Add([add](Step* s) { add("stepChanged " + NameOf(s)); }));
        Keep(t->OnStepCompleted.Add([add](Step* s) { add("stepCompleted " + NameOf(s)); }));
        Keep(t->OnTutorialStartedEditorEvent.AddListener([add] { add("list started"); }));
        Keep(t->OnTutorialEndedEditorEvent.AddListener([add] { add("list ended"); }));
        Keep(t->OnTutorialSkippedEditorEvent.AddListener([add] { add("list skipped"); }));
        Keep(t->OnTutorialAdvancedEditorEvent.AddListener([add] { add("list advanced"); }));
        Keep(t->OnTutorialStepChangedEditorEvent.AddListener([add](Step* s) { add("list stepChanged " + NameOf(s)); }));
        Keep(t->OnStepCompletedEditorEvent.AddListener([add](Step* s) { add("list stepCompleted " + NameOf(s)); }));
        // Covers the steps the tutorial has at this moment; one added after Record would log only
        // its class-wide lines.
        for (auto& ref : t->steps) {
            Step* s = ref.Get();
            Keep(s->OnStart.Add([add, s] { add("start " + s->Name()); }));
            Keep(s->OnEnd.Add([add, s] { add("end " + s->Name()); }));
        }
        // The class-wide events report every tutorial, and these lines do not say which one, so a
        // second tutorial running in the same test would mix into the log.
        classTokens.push_back(Tutorial::OnAnyTutorialStarted.Add([add](Tutorial*) { add("any started"); }).Release());
        classTokens.push_back(Tutorial::OnAnyTutorialEnded.Add([add](Tutorial*) { add("any ended"); }).Release());
        classTokens.push_back(Tutorial::OnAnyTutorialSkipped.Add([add](Tutorial*) { add("any skipped"); }).Release());
        classTokens.push_back(Tutorial::OnAnyTutorialAdvanced.Add([add](Tutorial*) { add("any advanced"); }).Release());
        classTokens.push_back(
            Tutorial::OnAnyTutorialStepChanged.Add([add](Tutorial*, Step* s) { add("any stepChanged " + NameOf(s)); })
                .Release());
        classTokens.push_back(
            Tutorial::OnAnyStepCompleted.Add([add](Tutorial*, Step* s) { add("any stepCompleted " + NameOf(s)); })
                .Release());
        classTokens.push_back(Step::OnAnyStepStarted.Add([add](Step* s) { add("any start " + s->Name()); }).Release());
        classTokens.push_back(Step::OnAnyStepEnd.Add([add](Step* s) { add("any end " + s->Name()); }).Release());
    }
    // Empties the log as it returns it, so the next call gives just the lines added since.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // Reads the setting itself and not the tutorial's Index(), which shows whether a change was
    // really stored. A missing key gives -1, distinct from a stored first step, 0.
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
