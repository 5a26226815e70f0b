// libFuzzer target over the content loader: one document from bytes, read as an asset document, a
// template and a scene; whatever loads is then brought to life, instantiated, copied and written back. The
// game packages are linked in, so their types are registered and fuzzed too.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace fuzz {

enum class Kind { A, B };
inline engine::EnumNames<Kind> DescribeEnum(Kind) { return {{Kind::A, "A"}, {Kind::B, "B"}}; }

// A described struct that is not a registered type of its own; Asset holds it singly and in a
// vector, so field reading and writing goes through a nested schema.
struct Pair {
    int a = 0;
    std::string b;
    std::vector<float> c;
    static void Describe(engine::Schema<Pair>& s) { s.Field("a", &Pair::a).Field("b", &Pair::b).Field("c", &Pair::c); }
};

// Spreads its fields over the value shapes a schema can describe: numbers of several widths, an
// enum, vectors, references, a fixed array, a nested struct and lists of lists. A new field gets
// input from a document only once Describe names it too.
class Asset : public engine::DataAsset {
public:
    int i = 0;
    int64_t big = 0;
    uint8_t small = 0;
    float f = 0;
    double d = 0;
    bool flag = false;
    std::string s;
    Kind kind = Kind::A;
    engine::Vec2 v2{0.f};
    engine::Vec4 v4{0.f};
    glm::ivec2 iv{0};
    engine::Quat q{1, 0, 0, 0};
    engine::Color color;
    engine::Ref<Asset> next;
    engine::Ref<engine::SceneObject> spawn;
    std::vector<engine::Ref<Asset>> list;
    std::array<int, 3> arr{};
    Pair pair;
    std::vector<Pair> pairs;
    std::vector<std::vector<int>> nested;
    int pings = 0;
    void Ping() { ++pings; }
    static void Describe(engine::Schema<Asset>& s) {
        s.Field("i", &Asset::i).Field("big", &Asset::big).Field("small", &Asset::small).Field("f", &Asset::f);
        s.Field("d", &Asset::d).Field("flag", &Asset::flag).Field("s", &Asset::s).Field("kind", &Asset::kind);
        s.Field("v2", &Asset::v2).Field("v4", &Asset::v4).Field("iv", &Asset::iv).Field("q", &Asset::q);
        s.Field("color", &Asset::color).Field("next", &Asset::next).Field("spawn", &Asset::spawn);
        s.Field("list", &Asset::list).Field("arr", &Asset::arr).Field("pair", &Asset::pair);
        s.Field("pairs", &Asset::pairs).Field("nested", &Asset::nested);
        s.Method("Ping", &Asset::Ping);
    }
};

// The behaviour counterpart of Asset, adding references to components and scene objects, and
// events whose calls come from the document. Its registered methods take different parameters:
// none, int, bool, string, float and an asset pointer.
class Comp : public engine::Behaviour {
public:
    float speed = 0;
    Kind kind = Kind::A;
    engine::Vec3 offset{0.f};
    engine::Ref<Comp> buddy;
    engine::Ref<engine::SceneObject> object;
    engine::Ref<Asset> asset;
    std::vector<engine::Ref<engine::Component>> parts;
    engine::AuthoredEvent<> onAwake;
    engine::AuthoredEvent<int> onValue;
    int total = 0;
    void Ping() { ++total; }
    void Add(int n) { total += n; }
    void Flag(bool b) { total += b; }
    void Say(const std::string& s) { total += static_cast<int>(s.size()); }
    void Scale(float f) { speed *= f; }
    // Accepts null: a missing asset adds 0 to total, a present one adds 1.
    void Take(Asset* a) { total += a ? 1 : 0; }
    static void Describe(engine::Schema<Comp>& s) {
        s.Field("speed", &Comp::speed).Field("kind", &Comp::kind).Field("offset", &Comp::offset);
        s.Field("buddy", &Comp::buddy).Field("object", &Comp::object).Field("asset", &Comp::asset);
        s.Field("parts", &Comp::parts).Field("onAwake", &Comp::onAwake).Field("onValue", &Comp::onValue);
        s.Method("Ping", &Comp::Ping).Method("Add", &Comp::Add).Method("Flag", &Comp::Flag);
        s.Method("Say", &Comp::Say).Method("Scale", &Comp::Scale).Method("Take", &Comp::Take);
    }

protected:
    // Fires both events so that calls wired up in the document really run. With Add wired to
    // onValue and passed its argument, total rises by 1.
    void Awake() override {
        onAwake.Invoke();
        onValue.Invoke(1);
    }
};

class Plain : public engine::Component {
public:
    std::string note;
    static void Describe(engine::Schema<Plain>& s) { s.Field("note", &Plain::note); }
};

}  // namespace fuzz

ENGINE_REGISTER_TYPE(fuzz::Asset, "Fuzz.Asset", engine::DataAsset)
ENGINE_REGISTER_TYPE(fuzz::Comp, "Fuzz.Comp", engine::Behaviour)
ENGINE_REGISTER_TYPE(fuzz::Plain, "Fuzz.Plain", engine::Component)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static's initialiser runs once per process, on the first input, so log echo is already
    // off before any document is parsed.
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    // A view over the fuzzer's buffer with no terminating zero, so its length must travel with it.
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // A new runtime for each input keeps objects and assets of one document from reaching the
    // next, so a failing input can be replayed alone.
    engine::Runtime rt;
    auto& db = rt.Service<engine::AssetDatabase>();
    auto assets = db.AddAssetDocument(text, "assets/fuzz.json", "Fuzz");
    if (auto* t = db.AddTemplateDocument(text, "templates/fuzz.json")) rt.Instantiate(*t);
    if (auto* scene = rt.Service<engine::SceneLoader>().LoadSceneText(text, "Fuzz", engine::LoadMode::Single,
                                                                      "scenes/fuzz.json")) {
        // Roots are gathered as Refs before the loop because instantiating adds objects and can
        // run document-wired calls; each Ref is resolved again on its turn, and one that has gone
        // is skipped.
        std::vector<engine::Ref<engine::SceneObject>> roots;
        for (auto* r : scene->Roots()) roots.emplace_back(&r->Owner());
        // Caps the work per input: a scene with ten roots has only roots 0 to 3 copied.
        for (size_t i = 0; i < roots.size() && i < 4; ++i)
            if (auto* o = roots[i].Get()) {
                if (auto* c = o->GetComponent<fuzz::Comp>()) (void)engine::TypeRegistry::Of(*c)->WriteFields(*c);
                rt.Instantiate(*o);
            }
    }
    // By now the template and scene have run, so an asset from the first load may no longer be
    // valid and is checked before use.
    for (auto* a : assets) {
        if (!engine::IsValid(a)) continue;
        rt.CopyAsset(*a);
        if (auto* type = engine::TypeRegistry::Of(*a)) (void)type->WriteFields(*a);
    }
    // Two steps of 1/60 s, about 0.033 s in all, let what was created above live through some
    // frames.
    rt.StepFrames(2, 1.0 / 60.0);
    return 0;
}
