// The type registry's field kinds: each reads its authored JSON form, writes it back unchanged, copies, and
// reports what it cannot read at the field's pointer.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Types.h"

namespace {

using namespace engine;

// Reads JSON through the field list of a registered asset type and checks the values, the JSON
// written back, the copy and the error texts. The asset has fields of many kinds; its Describe
// function ties JSON keys to members, and the registration makes the type findable by name. A
// small read context resolves reference ids from a list the test fills and collects errors with
// their JSON pointers. One test follows a valid object all the way round, the other feeds in one
// bad value at a time.
enum class Size { Small, Large };
// The unnamed parameter only picks the overload by type. With these names Size is authored as
// "Large", while Plain has none and is authored as the number 1.
EnumNames<Size> DescribeEnum(Size) { return {{Size::Small, "Small"}, {Size::Large, "Large"}}; }
enum class Plain { A, B };

struct Pair {
    int first = 0;
    std::string second;
    // List elements of this type are read as objects with their own fields, so an unknown key
    // inside one is reported at a nested pointer such as /pairs/0/third.
    static void Describe(Schema<Pair>& s) { s.Field("first", &Pair::first).Field("second", &Pair::second); }
};

class Everything : public DataAsset {
public:
    bool flag = false;
    uint8_t small = 0;
    uint64_t big = 0;
    int64_t wide = 0;
    double exact = 0;
    float number = 0;
    std::string text;
    Size size = Size::Small;
    Plain plain = Plain::A;
    Vec2 v2{0.f};
    glm::ivec3 cell{0};
    Quat turn{1, 0, 0, 0};
    Color tint;
    Ref<Everything> other;
    std::vector<Pair> pairs;
    // A std::vector<bool> hands out proxies instead of references to its elements, so it needs
    // testing apart from other lists.
    std::vector<bool> bits;
    std::array<int, 3> slots{};
    std::vector<std::vector<float>> grid;

    // A field added here also needs an entry in kAuthored, because the round trip compares the
    // whole written object with it.
    static void Describe(Schema<Everything>& s) {
        s.Field("flag", &Everything::flag)
            .Field("small", &Everything::small)
            .Field("big", &Everything::big)
            .Field("wide", &Everything::wide)
            .Field("exact", &Everything::exact)
            .Field("number", &Everything::number)
            .Field("text", &Everything::text)
            .Field("size", &Everything::size)
            .Field("plain", &Everything::plain)
            .Field("v2", &Everything::v2)
            .Field("cell", &Everything::cell)
            .Field("turn", &Everything::turn)
            .Field("tint", &Everything::tint)
            .Field("other", &Everything::other)
            .Field("pairs", &Everything::pairs)
            .Field("bits", &Everything::bits)
            .Field("slots", &Everything::slots)
            .Field("grid", &Everything::grid);
    }
};

}  // namespace

// Placed outside the unnamed namespace, whose names stay visible here. The string is the key both
// tests look up.
ENGINE_REGISTER_TYPE(Everything, "Tests.Types.Everything", engine::DataAsset)

namespace {

struct Ids : ReadContext {
    std::vector<std::pair<std::string, Object*>> objects;
    std::vector<std::string> errors;
    // A null result is what turns an unknown id into a "dangling reference" error.
    Object* FindById(std::string_view id) override {
        for (auto& [name, o] : objects)
            if (name == id) return o;
        return nullptr;
    }
    void Error(std::string_view reason) override { errors.push_back(Pointer() + ": " + std::string(reason)); }
};

// The numbers are picked to show lost precision. 18446744073709551615 is the largest uint64_t, and
// -9007199254740993 is -(2^53 + 1), which a double cannot hold. The float gets 0.5, which it holds
// exactly, so it is written back unchanged.
const Json kAuthored = Json::parse(R"({
    "flag": true, "small": 200, "big": 18446744073709551615, "wide": -9007199254740993, "exact": 0.1,
    "number": 0.5, "text": "wörd", "size": "Large", "plain": 1, "v2": [1.5, -2], "cell": [1, 2, 3],
    "turn": [0, 1, 0, 0], "tint": [1, 0.5, 0.25, 1], "other": "target",
    "pairs": [{"first": 1, "second": "a"}, {"first": 2, "second": "b"}], "bits": [true, false, true],
    "slots": [7, 8, 9], "grid": [[1], [2, 3]]
})");

TEST(TypeRegistry, EveryFieldKindReadsWritesAndCopiesItsAuthoredForm) {
    const TypeInfo* type = TypeRegistry::Find("Tests.Types.Everything");
    ASSERT_NE(type, nullptr);
    Everything target, read, copy;
    // Writing gets no read context, so the reference can only come back as "target" if the object
    // carries that id itself.
    target.SetContentId("target");
    Ids ids;
    ids.objects = {{"target", &target}};
    detail::ReadFieldObject(type->AllFields(), static_cast<Object*>(&read), kAuthored, ids);
    EXPECT_TRUE(ids.errors.empty()) << ids.errors[0];
    EXPECT_EQ(read.other.Get(), &target);
    EXPECT_EQ(read.big, UINT64_MAX);
    EXPECT_EQ(read.wide, -9007199254740993);
    EXPECT_EQ(read.cell, glm::ivec3(1, 2, 3));
    EXPECT_EQ(type->WriteFields(read), kAuthored);

    CloneContext ctx;
    type->CopyFields(read, copy, ctx);
    // Comparing the copy's JSON covers all the described fields at once, including the nested
    // lists and the reference.
    EXPECT_EQ(type->WriteFields(copy), kAuthored);
    EXPECT_EQ(type->FindField("pairs")->kind, FieldKind::List);
    EXPECT_EQ(type->FindField("slots")->kind, FieldKind::Array);
}

TEST(TypeRegistry, AValueItCannotReadIsReportedAtItsPointerAndLeavesTheField) {
    const TypeInfo* type = TypeRegistry::Find("Tests.Types.Everything");
    ASSERT_NE(type, nullptr);
    // An object of the base class: its id resolves, but a Ref<Everything> cannot hold it, which is
    // a different error from an id that is not found.
    DataAsset wrongType;
    wrongType.SetContentId("wrong");
    // Several cases sit just past a limit: 256 for uint8_t, 9223372036854775808 (2^63) for
    // int64_t, and four entries for an array of three.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"flag": 1})", "/flag: expected a bool"},
        {R"({"small": 256})", "/small: integer out of range"},
        {R"({"small": -1})", "/small: integer out of range"},
        {R"({"wide": 9223372036854775808})", "/wide: integer out of range"},
        {R"({"small": 1.5})", "/small: expected an integer"},
        {R"({"number": "1"})", "/number: expected a number"},
        {R"({"size": "Huge"})", "/size: unknown enum value 'Huge'"},
        {R"({"plain": "B"})", "/plain: expected an enum name"},
        {R"({"v2": [1]})", "/v2: expected an array of 2 numbers"},
        {R"({"cell": [1, 2, 3.5]})", "/cell: expected an array of 3 integers"},
        {R"({"turn": [1, 2]})", "/turn: expected Euler angles [x, y, z] or [x, y, z, w]"},
        {R"({"tint": "#12345G"})", "/tint: expected a colour '#RRGGBB[AA]'"},
        {R"({"other": "nowhere"})", "/other: dangling reference 'nowhere'"},
        {R"({"other": "wrong"})", "/other: reference 'wrong' is not of the field's type"},
        {R"({"pairs": [{"first": 1, "third": 3}]})", "/pairs/0/third: unknown field 'third'"},
        {R"({"bits": [true, 0]})", "/bits/1: expected a bool"},
        {R"({"slots": [1, 2, 3, 4]})", "/slots: expected a list of at most 3"},
        {R"({"grid": [[1], "x"]})", "/grid/1: expected a list"},
        {R"({"colour": 1})", "/colour: unknown field 'colour'"},
    };
    for (auto& [json, error] : cases) {
        Everything e;
        Ids ids;
        ids.objects = {{"wrong", &wrongType}};
        detail::ReadFieldObject(type->AllFields(), static_cast<Object*>(&e), Json::parse(json), ids);
        // Must stop the test on failure, since the next line reads the first error. It also rules
        // out follow-up errors from a single bad value.
        ASSERT_EQ(ids.errors.size(), 1u) << json;
        EXPECT_EQ(ids.errors[0], error);
    }
    Everything e;
    Ids ids;
    detail::ReadFieldObject(type->AllFields(), static_cast<Object*>(&e),
                            Json::parse(R"({"small": 256, "tint": "#336699"})"), ids);
    // The bad value leaves the default in place and does not stop the reading: the colour beside
    // it is still set.
    EXPECT_EQ(e.small, 0);
    // Hex 66 is 102, and 102 / 255 = 0.4.
    EXPECT_NEAR(e.tint.g, 0.4f, 1e-6f);
}

}  // namespace
