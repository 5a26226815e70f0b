// Utility extensions: money text, per-object keys, random picks and shuffles, text and vector helpers,
// and the light timed wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/services/NumberText.h"
#include "engine/testing/Testing.h"
#include "src/Quenlo.Utils/GiantNumber.h"
#include "src/Quenlo.Utils/QenBoundsExtensions.h"
#include "src/Quenlo.Utils/QenCollectionExtensions.h"
#include "src/Quenlo.Utils/QenComponentExtensions.h"
#include "src/Quenlo.Utils/QenLayerMaskExtensions.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"
#include "src/Quenlo.Utils/QenSceneObjectExtensions.h"
#include "src/Quenlo.Utils/QenStringExtensions.h"
#include "src/Quenlo.Utils/QenVectorExtensions.h"
#include "tests/Quenlo.Utils/RoutineHost.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Sets the display culture for one test and puts the invariant one back.
class CultureScope {
public:
    // The display culture is global, so the change reaches all formatting until the scope ends.
    // Only the name and the two separators are set; the other fields keep their defaults.
    CultureScope(std::string name, std::string decimal, std::string group) {
        engine::Culture c;
        c.name = std::move(name);
        c.decimalSeparator = std::move(decimal);
        c.groupSeparator = std::move(group);
        engine::Culture::SetDisplay(c);
    }
    // Restores the invariant culture, not whichever was set before, so an inner scope would also
    // end the effect of an outer one.
    ~CultureScope() { engine::Culture::SetDisplay(engine::Culture::Invariant()); }
};

class ExtensionTest : public engine::testing::RuntimeTest {};

// ---- money text ----

TEST_F(ExtensionTest, KiloFormatOverItsThresholds) {
    CultureScope english("en-US", ".", ",");
    // Below 10,000 the digits are grouped; from there k and later M take up to two decimals, and
    // from 100,000 and 100,000,000 exactly one. The unit is chosen before rounding: 999,999 is
    // still in thousands and becomes 1000.0k, while 99,999 is 99.999 and rounds to 100k. Negative
    // values lie below the first threshold, so they are never shortened.
    const std::pair<int32_t, const char*> cases[] = {
        {9999, "9,999"},     {10000, "10k"},        {12500, "12.5k"},        {99999, "100k"},
        {100000, "100.0k"},  {999999, "1000.0k"},   {1000000, "1M"},         {1234567, "1.23M"},
        {99999999, "100M"},  {100000000, "100.0M"}, {2147483647, "2147.5M"}, {0, "0"},
        {-50000, "-50,000"}, {1005, "1,005"},       {10005, "10.01k"},       {150000, "150.0k"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(QenNumberExtensions::KiloFormat(n), text) << n;
}

TEST_F(ExtensionTest, KiloFormatFollowsTheDisplayCulture) {
    CultureScope german("de-DE", ",", ".");
    // Only the separators follow the culture; the k and M suffixes stay the same.
    EXPECT_EQ(QenNumberExtensions::KiloFormat(12500), "12,5k");
    EXPECT_EQ(QenNumberExtensions::KiloFormat(9999), "9.999");
    EXPECT_EQ(QenNumberExtensions::KiloFormat(1234567), "1,23M");
}

TEST_F(ExtensionTest, KiloFormatOfAFloat) {
    CultureScope english("en-US", ".", ",");
    // 9999.6 is below the threshold and takes the grouped form, where rounding to a whole number
    // gives 10,000. The next value reaches the threshold and is shortened.
    EXPECT_EQ(QenNumberExtensions::KiloFormat(9999.6f), "10,000");
    EXPECT_EQ(QenNumberExtensions::KiloFormat(10000.f), "10k");
    EXPECT_EQ(QenNumberExtensions::KiloFormat(12.4f), "12");
    EXPECT_EQ(QenNumberExtensions::KiloFormat(2500000.f), "2.5M");
}

TEST_F(ExtensionTest, GiantNumberConvert) {
    using Quenlo::Utils::GiantNumber;
    // The decimal is cut, not rounded: 1,999,999 is 1.999999 million and shows 1.9M. Values under
    // a thousand have no decimal. Past Q the units start over behind a letter, so 3.2e21 is 3.2 x
    // 1000 x 1e18, giving K for the thousand and a for one step of 1e18.
    const std::pair<double, const char*> cases[] = {
        {999, "999"}, {2500, "2.5K"}, {1999999, "1.9M"}, {3.2e21, "3.2aK"}, {4.5e12, "4.5T"}, {7e15, "7.0Q"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(GiantNumber::Convert(n), text) << n;
    // The second argument starts the letter count instead of leaving it at zero. 26 is the last
    // single letter, and 28 has two letters, matching 1 x 27 + 1.
    EXPECT_EQ(GiantNumber::Convert(5, 26), "5z");
    EXPECT_EQ(GiantNumber::Convert(5, 28), "5aa");
}

TEST_F(ExtensionTest, GiantNumberOfInfinityStopsWithAnError) {
    // Dividing infinity by a thousand never makes it smaller, so it has to be refused up front for
    // the conversion to end.
    EXPECT_EQ(Quenlo::Utils::GiantNumber::Convert(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(Quenlo::Utils::GiantNumber::Convert(1, -1), "");
    // One error for infinity and one for the negative letter count, each returned as empty text.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// ---- per-object keys ----

TEST_F(ExtensionTest, PathAndUniqueIdOfAnObject) {
    SceneObject& a = rt().CreateObject("A");
    a.GetTransform().SetPosition({1, 2, 3});
    EXPECT_EQ(QenSceneObjectExtensions::GetPath(a), "A");
    // The number is the sum of the path's code units plus 100x, 1000y and 10000z: 65 + 100 + 2000
    // + 30000 = 32165. The first and last characters follow, and for a one-letter name they are
    // the same letter.
    EXPECT_EQ(QenSceneObjectExtensions::GetUniqueID(a), "32165AA");

    SceneObject& shop = rt().CreateObject("Shop");
    SceneObject& shelf = rt().CreateObject("Shelf", &shop.GetTransform());
    EXPECT_EQ(QenSceneObjectExtensions::GetPath(shelf), "Shop/Shelf");
    // The code units of "Shop/Shelf" sum to 955; at the origin that is the whole number.
    EXPECT_EQ(QenSceneObjectExtensions::GetUniqueID(shelf), "955Sf");
}

TEST_F(ExtensionTest, UniqueIdChangesWithPositionAndNamesButNotWithCharacterOrder) {
    // Both names have the same letters, start with A and end with a, so the sum and the two
    // appended characters are equal. Two such objects at one position share a key.
    SceneObject& a = rt().CreateObject("Abca");
    SceneObject& b = rt().CreateObject("Acba");
    const std::string key = QenSceneObjectExtensions::GetUniqueID(a);
    EXPECT_EQ(QenSceneObjectExtensions::GetUniqueID(b), key);

    a.GetTransform().SetPosition({0, 0, 1});
    EXPECT_NE(QenSceneObjectExtensions::GetUniqueID(a), key);
    // The last letter goes from a to b, which raises the sum by one and also changes the final
    // character of the key.
    b.SetName("Acbb");
    EXPECT_NE(QenSceneObjectExtensions::GetUniqueID(b), key);
}

TEST_F(ExtensionTest, UniqueIdIsInvariantTextWhateverTheDisplayCulture) {
    CultureScope german("de-DE", ",", ".");
    SceneObject& a = rt().CreateObject("A");
    a.GetTransform().SetPosition({0.005f, 0, 0});
    // 0.005 x 100 + 65 = 65.5, written with a point although the display culture uses a comma.
    EXPECT_EQ(QenSceneObjectExtensions::GetUniqueID(a), "65.5AA");
    SceneObject& big = rt().CreateObject("B");
    big.GetTransform().SetPosition({0, 0, 1000});
    // 1000 x 10000 + 66 = 10,000,066, which is written with seven significant digits and an
    // exponent.
    EXPECT_EQ(QenSceneObjectExtensions::GetUniqueID(big), "1.000007E+07BB");
}

TEST_F(ExtensionTest, UniqueIdCountsUtf16UnitsAndKeepsWholeCharacters) {
    SceneObject& o = rt().CreateObject("\xC3\xA9x\xC3\xA9");  // "éxé": 233 + 120 + 233
    // The accented letter is two bytes but one UTF-16 unit of 233, so the sum is 586. Both bytes
    // of it are appended at each end; taking single bytes would leave broken text.
    EXPECT_EQ(QenSceneObjectExtensions::GetUniqueID(o), "586\xC3\xA9\xC3\xA9");
    SceneObject& unnamed = rt().CreateObject("");
    // An empty name sums to zero at the origin and has no first or last character to append.
    EXPECT_EQ(QenSceneObjectExtensions::GetUniqueID(unnamed), "0");
}

// ---- collections ----

TEST_F(ExtensionTest, NullOrEmptyGuards) {
    std::vector<int> empty, full{1};
    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(QenICollectionExtensions::IsInvalidOrEmpty(empty));
    // The pointer form treats null as empty, so callers need no separate check before it.
    EXPECT_TRUE(QenICollectionExtensions::IsInvalidOrEmpty(missing));
    EXPECT_FALSE(QenICollectionExtensions::IsInvalidOrEmpty(&full));
    EXPECT_TRUE(QenICollectionExtensions::IsValidAndNotEmpty(full));
    EXPECT_FALSE(QenICollectionExtensions::IsValidAndNotEmpty(missing));
}

TEST_F(ExtensionTest, ShuffleIsAPermutationReproducedByTheSeed) {
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    engine::Random::Seed(42);
    auto first = list;
    // The shuffle works in place, hence the copies: the original order is needed again for the
    // second run and for the comparisons.
    QenIListExtensions::Shuffle(first);
    engine::Random::Seed(42);
    auto second = list;
    QenIListExtensions::Shuffle(second);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, list);
    // Sorting removes the order, so equality with the original shows that no element was lost or
    // repeated.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, list);

    // Fisher-Yates from the end with the same draws as engine::Random::Shuffle.
    engine::Random::Seed(42);
    auto reference = list;
    engine::Random::Shuffle(reference);
    EXPECT_EQ(second, reference);
}

TEST_F(ExtensionTest, ShufflingZeroOrOneElementDrawsNothing) {
    engine::Random::Seed(7);
    // This first value after seeding serves as a probe. If either shuffle below drew a number, the
    // generator would have moved on and the final comparison would see a later value.
    const int32_t expected = engine::Random::Range(0, 1000000);
    engine::Random::Seed(7);
    std::vector<int> none, one{5};
    QenIListExtensions::Shuffle(none);
    QenIListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
    EXPECT_EQ(engine::Random::Range(0, 1000000), expected);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ExtensionTest, GetRandomPicksFromDistinctPositions) {
    const std::vector<int> list{10, 20, 30};
    engine::Random::Seed(3);
    for (int i = 0; i < 50; ++i) {
        int pick = QenIListExtensions::GetRandom(list);
        EXPECT_TRUE(pick == 10 || pick == 20 || pick == 30);
    }
    // A count of zero or less is raised to one pick, not answered with an empty result.
    EXPECT_EQ(QenIListExtensions::GetRandom(list, 0).size(), 1u);
    EXPECT_EQ(QenIListExtensions::GetRandom(list, -4).size(), 1u);
    // A count above the size is capped at the size. Three elements, each taken once, sort back
    // into the original list.
    auto all = QenIListExtensions::GetRandom(list, 5);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, list);
    // All the values differ, so two unequal picks prove two different positions.
    auto two = QenIListExtensions::GetRandom(std::vector<int>{1, 2, 3, 4, 5}, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);

    engine::Random::Seed(3);
    auto again = QenIListExtensions::GetRandom(std::vector<int>{1, 2, 3, 4, 5}, 2);
    engine::Random::Seed(3);
    EXPECT_EQ(QenIListExtensions::GetRandom(std::vector<int>{1, 2, 3, 4, 5}, 2), again);
}

TEST_F(ExtensionTest, PicksFromAnEmptyListReportTheCallerAndGiveNothing) {
    SceneObject& caller = rt().CreateObject("Spawner");
    std::vector<SceneObject*> none;
    EXPECT_EQ(QenIListExtensions::GetRandom(none, &caller), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Spawner: GetRandom on an empty list"));
    EXPECT_TRUE(QenIListExtensions::GetRandom(none, 3, &caller).empty());
    EXPECT_TRUE(QenIListExtensions::GetRandom(none, 0).empty());
    // With a value type there is no null to return, so the result is the type's zero value. Zero
    // is therefore not a reliable sign of an empty list.
    EXPECT_EQ(QenIListExtensions::GetLast(std::vector<int>{}), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GetLast on an empty list"));
    // Four calls found an empty list: three to GetRandom, including the one with a count of 0, and
    // one to GetLast.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_EQ(QenIListExtensions::GetLast(std::vector<int>{4, 5}), 5);
}

TEST_F(ExtensionTest, SanitizeRemovesEmptyEntriesAndKeepsTheOrder) {
    SceneObject& a = rt().CreateObject("a");
    SceneObject& b = rt().CreateObject("b");
    SceneObject& gone = rt().CreateObject("gone");
    std::vector<SceneObject*> pointers{&a, nullptr, &b, nullptr};
    QenIListExtensions::Sanitize(pointers);
    EXPECT_EQ(pointers, (std::vector<SceneObject*>{&a, &b}));

    std::vector<engine::Ref<SceneObject>> refs{&a, &gone, nullptr, &b};
    rt().Destroy(&gone);
    // The step lets the destruction take effect, after which the reference to that object counts
    // as empty, like the null entry beside it.
    rt().Step(1.0 / 60);
    QenIListExtensions::Sanitize(refs);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].Get(), &a);
    EXPECT_EQ(refs[1].Get(), &b);
}

// ---- lookups ----

TEST_F(ExtensionTest, TryGetLookupsReportWhetherTheyFound) {
    class Marker : public engine::Behaviour {};
    SceneObject& root = rt().CreateObject("Root");
    SceneObject& child = rt().CreateObject("Child", &root.GetTransform());
    auto* marker = child.AddComponent<Marker>();
    Marker* out = marker;

    EXPECT_TRUE(QenComponentExtensions::TryGetComponentInChildren(root, out));
    EXPECT_EQ(out, marker);
    // The search goes upwards from the root, so the child's marker is not found. A failed lookup
    // writes null, which is why the result of the earlier call does not survive in the variable.
    EXPECT_FALSE(QenComponentExtensions::TryGetComponentInParent(root, out));
    EXPECT_EQ(out, nullptr);
    // The lookup starts at the component's own object, which is where this marker sits.
    EXPECT_TRUE(QenComponentExtensions::TryGetComponentInParent(*marker, out));
    EXPECT_EQ(out, marker);
    child.SetActive(false);
    // The marker still exists, but children on inactive objects are skipped.
    EXPECT_FALSE(QenComponentExtensions::TryGetComponentInChildren(root, out));
}

// ---- text, masks, vectors ----

TEST_F(ExtensionTest, TextAndMaskTests) {
    // Tests whether each character of the second text occurs somewhere in the first, not whether
    // it is a substring. Order does not matter, and an empty second text passes because nothing is
    // left to find. The x of "hex" fails.
    EXPECT_TRUE(QenStringExtensions::ContainsExt("hello", "oleh"));
    EXPECT_TRUE(QenStringExtensions::ContainsExt("hello", ""));
    EXPECT_FALSE(QenStringExtensions::ContainsExt("hello", "hex"));
    // Characters, not bytes: "é" is two bytes that "ã" partly shares.
    EXPECT_FALSE(QenStringExtensions::ContainsExt("\xC3\xA3", "\xC3\xA9"));
    EXPECT_TRUE(QenStringExtensions::HasCharacter(" a "));
    EXPECT_FALSE(QenStringExtensions::HasCharacter("   "));
    EXPECT_FALSE(QenStringExtensions::HasCharacter(""));

    const uint32_t mask = 1u << 3;
    EXPECT_TRUE(QenLayerMaskExtensions::Contains(mask, 3));
    EXPECT_FALSE(QenLayerMaskExtensions::Contains(mask, 4));
    EXPECT_TRUE(QenLayerMaskExtensions::Contains(mask, 35));  // low 5 bits
    EXPECT_TRUE(QenLayerMaskExtensions::DoesNotContain(mask, 4));
}

TEST_F(ExtensionTest, VectorHelpers) {
    // The three components are the coefficients a, b and c. For 1, -3, 2 the discriminant is 9 - 8
    // = 1, so x holds (3 + 1) / 2 = 2 and y holds (3 - 1) / 2 = 1.
    const Vec2 roots = QenVector2Extensions::QuadraticFormula({1, -3, 2});
    EXPECT_FLOAT_EQ(roots.x, 2.f);
    EXPECT_FLOAT_EQ(roots.y, 1.f);
    // The discriminant is -4 and its root is not a number, so callers have to test for NaN when
    // there may be no real solution.
    EXPECT_TRUE(std::isnan(QenVector2Extensions::QuadraticFormula({1, 0, 1}).x));
    // The second component of a plane vector becomes z, with height 0. The reverse conversion on
    // the next line drops the height.
    EXPECT_EQ(QenVector2Extensions::FromPlaneToVector3({1, 2}), Vec3(1, 0, 2));
    EXPECT_EQ(QenVector3Extensions::ToVector2XZ({1, 2, 3}), Vec2(1, 3));
    EXPECT_EQ(QenVector3Extensions::Clamp({-5, 5, 0.5f}, Vec3(0), Vec3(1)), Vec3(0, 1, 0.5f));

    engine::Random::Seed(11);
    bool sawMax = false;
    // The flag decides whether the upper bound can be drawn. With three possible values, 200 draws
    // are ample for 4 to turn up, and the fixed seed makes each run the same.
    for (int i = 0; i < 200; ++i) {
        int exclusive = QenVector2IntExtensions::RandomFloatMinMax({2, 4}, false);
        int inclusive = QenVector2IntExtensions::RandomFloatMinMax({2, 4}, true);
        EXPECT_TRUE(exclusive >= 2 && exclusive < 4);
        EXPECT_TRUE(inclusive >= 2 && inclusive <= 4);
        sawMax = sawMax || inclusive == 4;
        float f = QenVector2Extensions::RandomFloatMinMax({1.f, 2.f});
        EXPECT_TRUE(f >= 1.f && f <= 2.f);
    }
    EXPECT_TRUE(sawMax);

    // Drawn x, then y, then z.
    engine::Random::Seed(5);
    const Vec3 v = QenVector3Extensions::RandomVector3(Vec3(0), Vec3(1, 10, 100));
    engine::Random::Seed(5);
    // The three variables are initialised from left to right, so the draws happen in the order x,
    // y, z. Reordering them would pair the wrong draws with the ranges.
    const float x = engine::Random::Range(0.f, 1.f), y = engine::Random::Range(0.f, 10.f),
                z = engine::Random::Range(0.f, 100.f);
    EXPECT_EQ(v, Vec3(x, y, z));
}

TEST_F(ExtensionTest, RandomPointInBoundsDrawsXThenZThenY) {
    // Centre and full size, so the offsets from the centre run to half of it: 1, 2 and 3.
    const engine::Bounds box({10, 20, 30}, {2, 4, 6});
    engine::Random::Seed(9);
    const Vec3 p = QenBoundsExtensions::RandomPointInBounds(box, false);
    engine::Random::Seed(9);
    // The declaration order is the draw order: z comes before y here, and moving it would break
    // the exact comparison below.
    const float x = engine::Random::Range(-1.f, 1.f), z = engine::Random::Range(-3.f, 3.f),
                y = engine::Random::Range(-2.f, 2.f);
    EXPECT_EQ(p, Vec3(10 + x, 20 + y, 30 + z));
    EXPECT_TRUE(box.Contains(p));

    engine::Random::Seed(9);
    // The flat form keeps y at the centre's 20 and uses the same first two draws, so x and z match
    // the earlier point.
    const Vec3 flat = QenBoundsExtensions::RandomPointInBounds(box, true);
    EXPECT_EQ(flat, Vec3(10 + x, 20, 30 + z));
    const float next = engine::Random::Value();
    engine::Random::Seed(9);
    engine::Random::Range(-1.f, 1.f);
    engine::Random::Range(-3.f, 3.f);
    EXPECT_EQ(engine::Random::Value(), next);  // no y was drawn
}

// ---- timed routines ----

using RoutineExtensionTest = utilstest::RoutineHostTest;
using utilstest::Host;

TEST_F(RoutineExtensionTest, WaitForSecondsLite) {
    Host& zero = MakeHost();
    // A wait of zero ends within StartRoutine, before any frame has run. The owner argument may be
    // null.
    zero.StartRoutine(zero.Run(QenSceneObjectExtensions::WaitForSecondsLite(nullptr, 0.f)));
    EXPECT_TRUE(zero.done);

    Host& negative = MakeHost();
    // The sign is ignored: -2 waits two seconds, still unfinished after 1.9 and done by 2.1.
    negative.StartRoutine(negative.Run(QenSceneObjectExtensions::WaitForSecondsLite(&negative, -2.f)));
    rt().StepSeconds(1.9, 0.05);
    EXPECT_FALSE(negative.done);
    rt().StepSeconds(0.2, 0.05);
    EXPECT_TRUE(negative.done);

    Host& frozen = MakeHost();
    frozen.StartRoutine(frozen.Run(QenSceneObjectExtensions::WaitForSecondsLite(nullptr, 0.5f)));
    engine::Time::SetTimeScale(0);
    // The wait counts scaled time, so three seconds at scale 0 add nothing to it. Once the scale
    // is 1 again, 0.6 s covers the whole 0.5 s wait.
    rt().StepSeconds(3, 0.05);
    EXPECT_FALSE(frozen.done);
    engine::Time::SetTimeScale(1);
    rt().StepSeconds(0.6, 0.05);
    EXPECT_TRUE(frozen.done);
}

}  // namespace
