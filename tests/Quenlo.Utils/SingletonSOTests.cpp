// Data-asset singletons served by the loader: lookup, run-time copies and the forwarded steps.
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/core/Types.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Utils/SingletonSO.h"
#include "src/Quenlo.Utils/SingletonSOLoader.h"
#include "src/Quenlo.Utils/SingletonSOTable.h"

using engine::LogLevel;
using engine::SceneObject;
using Quenlo::Utils::SingletonSOLoader;
using Quenlo::Utils::SingletonSOTable;

namespace {

using Tests::Service;

// Helpers to build a table, a loader that serves it, and entries that count the steps they
// receive. A test normally nests them as Loader(Table({...})), then looks entries up through
// Service::Instance().
class SingletonSOTest : public engine::testing::RuntimeTest {
protected:
    SingletonSOTable& Table(std::initializer_list<engine::DataAsset*> entries) {
        auto* table = rt().CreateAsset<SingletonSOTable>("Table");
        // Null pointers are added as empty slots, not dropped, so a test can place gaps and rely
        // on the indices.
        for (auto* e : entries) table->singletonSOs.emplace_back(e);
        return *table;
    }
    SingletonSOLoader& Loader(SingletonSOTable& table, engine::Scene* scene = nullptr, bool debugLogs = false) {
        engine::Scene& target = scene ? *scene : (rt().ActiveScene() ? *rt().ActiveScene() : rt().CreateScene("Main"));
        SceneObject& o = rt().CreateDormantObject("Loader", nullptr, target);
        auto* loader = o.AddComponent<SingletonSOLoader>();
        // The table has to be set while the object is dormant. BringToLife runs the loader's
        // creation step, which already forwards SceneCreated to the entries, so a later assignment
        // would miss it.
        loader->singletonSOTable = &table;
        loader->debugLogs = debugLogs;
        rt().BringToLife(o);
        return *loader;
    }
    Service& MakeService(bool persistent, int value = 1) {
        auto* s = rt().CreateAsset<Service>("Service");
        // This flag decides what a lookup returns: the asset itself when true, a run-time copy
        // when false.
        s->isPersistent = persistent;
        s->value = value;
        return *s;
    }
};

TEST_F(SingletonSOTest, ANonPersistentEntryIsCopiedOnceAndTheListedAssetIsLeftAlone) {
    Service& listed = MakeService(false, 7);
    Loader(Table({&listed}));

    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &listed);
    EXPECT_EQ(first->value, 7);
    // The second lookup must give the same copy. A fresh copy per lookup would lose whatever had
    // been written to the earlier one.
    EXPECT_EQ(Service::Instance(), first);

    first->value = 99;
    EXPECT_EQ(listed.value, 7);
    // The copy, not the listed asset, heard the scene's creation.
    EXPECT_EQ(first->created, 1);
    EXPECT_EQ(listed.created, 0);
}

TEST_F(SingletonSOTest, APersistentEntryIsServedAsListed) {
    Service& listed = MakeService(true);
    Loader(Table({&listed}));
    EXPECT_EQ(Service::Instance(), &listed);
}

TEST_F(SingletonSOTest, AnEntryOfADerivedTypeSatisfiesTheRequestAndEmptyEntriesAreSkipped) {
    auto* derived = rt().CreateAsset<Tests::DerivedService>("Derived");
    derived->isPersistent = true;
    // The empty slot comes first, so the lookup has to pass over it before it reaches the match.
    Loader(Table({nullptr, derived}));
    EXPECT_EQ(Service::Instance(), derived);
    // Looking up by registered type gives the same entry as the typed accessor. The request names
    // the base, and the derived asset satisfies it.
    EXPECT_EQ(SingletonSOLoader::GetSO(*engine::TypeRegistry::Find("Tests.Service")), derived);
}

TEST_F(SingletonSOTest, AMissingTypeLogsAnErrorAndGivesNothing) {
    Loader(Table({&MakeService(true)}));
    EXPECT_EQ(Tests::OtherService::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No class of type Tests.OtherService"));
}

TEST_F(SingletonSOTest, DebugLogsNameTheResolvedType) {
    Service& listed = MakeService(true);
    Loader(Table({&listed}), nullptr, true);
    Service::Instance();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Tests.Service"));
}

TEST_F(SingletonSOTest, WithoutALoaderTheLookupReportsAndGivesNothing) {
    EXPECT_EQ(Service::Instance(), nullptr);
    // One failed lookup gives exactly one error, not one per layer it passes through.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(SingletonSOTest, AnEntryThatIsNoSingletonAssetIsReportedOnceAndSkipped) {
    auto* plain = rt().CreateAsset<Tests::PlainAsset>("Plain");
    Service& listed = MakeService(true);
    Loader(Table({plain, &listed}));
    rt().StepFrames(3);
    EXPECT_EQ(listed.created, 1);
    EXPECT_EQ(listed.ticks, 3);
    // The plain asset is met at creation and again in three frames, yet it is reported a single
    // time. The entry after it still gets its creation call and 3 ticks.
    EXPECT_EQ(log.CountContaining("'Plain' in the singleton table is not a singleton asset"), 1u);
    // Being listed is not enough: a lookup for the plain asset's own type gives null as well.
    EXPECT_EQ(SingletonSOLoader::GetSO<Tests::PlainAsset>(), nullptr);
}

TEST_F(SingletonSOTest, TheLoaderForwardsCreationEachFrameAndDestruction) {
    Service& listed = MakeService(true);
    SingletonSOLoader& loader = Loader(Table({&listed}));
    EXPECT_EQ(listed.created, 1);
    rt().StepFrames(4);
    EXPECT_EQ(listed.ticks, 4);
    EXPECT_EQ(listed.destroyed, 0);
    rt().Destroy(&loader.Owner());
    // Destroy is completed by this step, and the loader's own destruction then passes
    // SceneDestroyed on to the entry.
    rt().Step(1.0 / 60);
    EXPECT_EQ(listed.destroyed, 1);
}

// Counts on `kept`: the first loader's creation makes created 1. The second loader's creation goes
// to the first one's table and makes it 2, and its removal makes destroyed 1. Quit ends the first
// loader and makes destroyed 2. The second loader's own entry hears nothing, so its sum stays 0.
TEST_F(SingletonSOTest, ALaterLoaderForwardsToTheSurvivingLoadersEntriesThenRemovesItself) {
    Service& kept = MakeService(true);
    engine::Scene& one = rt().CreateScene("One");
    SingletonSOLoader& first = Loader(Table({&kept}), &one);
    Service& othersEntry = MakeService(true);
    engine::Scene& two = rt().CreateScene("Two");
    rt().SetActiveScene(two);
    rt().UnloadScene(one);
    SingletonSOLoader& second = Loader(Table({&othersEntry}), &two);
    // The second loader removes itself during the next step, so from there on it is tested through
    // this Ref and not through `second`.
    engine::Ref<SingletonSOLoader> secondRef(&second);
    rt().Step(1.0 / 60);

    EXPECT_FALSE(secondRef);
    EXPECT_EQ(SingletonSOLoader::Instance(), &first);
    EXPECT_EQ(kept.created, 2);
    EXPECT_EQ(kept.destroyed, 1);
    EXPECT_EQ(othersEntry.created + othersEntry.destroyed, 0);

    rt().Quit();  // the run ends: the surviving loader is destroyed
    EXPECT_EQ(kept.destroyed, 2);
}

TEST_F(SingletonSOTest, ForwardedStepsReachTheSameCopyThatLookupsServe) {
    Service& listed = MakeService(false);
    Loader(Table({&listed}));
    rt().StepFrames(2);
    // This is the test's first lookup, made after the frames have run. The copy already shows one
    // creation and two ticks, so forwarding and lookup share one copy whichever of them comes
    // first.
    Service* copy = Service::Instance();
    EXPECT_EQ(copy->created, 1);
    EXPECT_EQ(copy->ticks, 2);
    EXPECT_EQ(listed.ticks, 0);
}

// Slots are a, empty, derived, other, b. `derived` counts as a Service, which `a` already is, and
// `b` repeats the type, so slots 2 and 4 are emptied with one message each. The list keeps its
// length of 5, and the empty slot 1 is not taken for a duplicate.
TEST_F(SingletonSOTest, EditorValidationClearsEntriesOfAnAlreadyListedType) {
    Service& a = MakeService(true);
    auto* derived = rt().CreateAsset<Tests::DerivedService>("Derived");
    auto* other = rt().CreateAsset<Tests::OtherService>("Other");
    Service& b = MakeService(true);
    SingletonSOTable& table = Table({&a, nullptr, derived, other, &b});
    table.ValidateInEditor();

    ASSERT_EQ(table.SingletonSOs().size(), 5u);
    EXPECT_EQ(table.SingletonSOs()[0].Get(), &a);
    EXPECT_EQ(table.SingletonSOs()[2].Get(), nullptr);
    EXPECT_EQ(table.SingletonSOs()[3].Get(), other);
    EXPECT_EQ(table.SingletonSOs()[4].Get(), nullptr);
    EXPECT_EQ(log.CountContaining("Can't add two SOs with the same type!"), 2u);
}

}  // namespace
