/*
 * Stores named material properties in four separate lists, one per value type, and builds the
 * material's main colour, main texture and copy operations on them. Setters go through Put, which
 * overwrites or appends, and getters through Find, with a default for absent names. Names are
 * unique only within a list as far as the setters are concerned, so one name may hold both a
 * colour and a float.
 */
#include "engine/render/Material.h"

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace engine {

void MaterialColor::Describe(Schema<MaterialColor>& s) {
    s.Field("name", &MaterialColor::name).Field("value", &MaterialColor::value);
}
void MaterialFloat::Describe(Schema<MaterialFloat>& s) {
    s.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}
void MaterialVector::Describe(Schema<MaterialVector>& s) {
    s.Field("name", &MaterialVector::name).Field("value", &MaterialVector::value);
}
void MaterialTexture::Describe(Schema<MaterialTexture>& s) {
    s.Field("name", &MaterialTexture::name).Field("value", &MaterialTexture::value);
}

namespace {
// Linear search that returns the first match or nullptr. The pointer goes into the vector, so
// appending to the list can invalidate it. A const list yields a const pointer.
template <class List>
auto* Find(List& list, std::string_view name) {
    for (auto& p : list)
        if (p.name == name) return &p;
    // The cast gives both returns the same type, which auto* deduction requires.
    return static_cast<decltype(&list[0])>(nullptr);
}
template <class List, class V>
void Put(List& list, std::string_view name, const V& value) {
    if (auto* p = Find(list, name))
        p->value = value;
    else {
        // New entries go to the end, and the name is copied, so the caller's string_view need not
        // outlive the call.
        list.emplace_back();
        list.back().name = std::string(name);
        list.back().value = value;
    }
}
}  // namespace

void MaterialPropertySet::SetColor(std::string_view name, const Color& value) { Put(colors, name, value); }
Color MaterialPropertySet::GetColor(std::string_view name) const {
    auto* p = Find(colors, name);
    // A stored clear colour looks the same as an absent one here; HasColor tells them apart.
    return p ? p->value : Color::Clear();
}
bool MaterialPropertySet::HasColor(std::string_view name) const { return Find(colors, name) != nullptr; }

void MaterialPropertySet::SetFloat(std::string_view name, float value) { Put(floats, name, value); }
float MaterialPropertySet::GetFloat(std::string_view name) const {
    auto* p = Find(floats, name);
    return p ? p->value : 0.f;
}
bool MaterialPropertySet::HasFloat(std::string_view name) const { return Find(floats, name) != nullptr; }
// Rounds to the nearest integer, so 2.6 reads as 3. Integers beyond 16777216 may already have lost
// precision when stored as a float.
int32_t MaterialPropertySet::GetInt(std::string_view name) const { return RoundToInt(GetFloat(name)); }

void MaterialPropertySet::SetVector(std::string_view name, const Vec4& value) { Put(vectors, name, value); }
Vec4 MaterialPropertySet::GetVector(std::string_view name) const {
    auto* p = Find(vectors, name);
    return p ? p->value : Vec4(0.f);
}
bool MaterialPropertySet::HasVector(std::string_view name) const { return Find(vectors, name) != nullptr; }

void MaterialPropertySet::SetTexture(std::string_view name, Texture* texture) {
    // A null texture still creates or keeps the entry, so HasTexture is then true while GetTexture
    // returns nullptr.
    Put(textures, name, Ref<Texture>(texture));
}
Texture* MaterialPropertySet::GetTexture(std::string_view name) const {
    auto* p = Find(textures, name);
    return p ? p->value.Get() : nullptr;
}
bool MaterialPropertySet::HasTexture(std::string_view name) const { return Find(textures, name) != nullptr; }

bool MaterialPropertySet::HasProperty(std::string_view name) const {
    return HasColor(name) || HasFloat(name) || HasVector(name) || HasTexture(name);
}

void MaterialPropertySet::ClearProperties() {
    colors.clear();
    floats.clear();
    vectors.clear();
    textures.clear();
}

// Names that other lacks keep their values here. An entry with a null texture does overwrite.
void MaterialPropertySet::Overlay(const MaterialPropertySet& other) {
    for (auto& p : other.colors) SetColor(p.name, p.value);
    for (auto& p : other.floats) SetFloat(p.name, p.value);
    for (auto& p : other.vectors) SetVector(p.name, p.value);
    for (auto& p : other.textures) SetTexture(p.name, p.value.Get());
}

void Material::Describe(Schema<Material>& s) {
    s.Field("shader", &Material::shader)
        .Field("renderQueue", &Material::renderQueue)
        .Field("colors", &Material::colors)
        .Field("floats", &Material::floats)
        .Field("vectors", &Material::vectors)
        .Field("textures", &Material::textures);
}

// With neither name present this reads "_Color" and returns clear, while the setter below creates
// "_Color".
Color Material::MainColor() const { return GetColor(HasColor("_BaseColor") ? "_BaseColor" : "_Color"); }
void Material::SetMainColor(const Color& c) { SetColor(HasColor("_BaseColor") ? "_BaseColor" : "_Color", c); }
// The choice depends on the entry, not its value: a "_BaseMap" holding no texture gives nullptr
// and does not fall back to "_MainTex".
Texture* Material::MainTexture() const { return GetTexture(HasTexture("_BaseMap") ? "_BaseMap" : "_MainTex"); }
void Material::SetMainTexture(Texture* t) { SetTexture(HasTexture("_BaseMap") ? "_BaseMap" : "_MainTex", t); }

// A material without a runtime of its own is copied through the current one.
Material* Material::Copy() const { return (GetRuntime() ? *GetRuntime() : Runtime::Current()).CopyAsset(*this); }

// Replaces the lists whole, unlike Overlay, so properties missing from other disappear here.
void Material::CopyPropertiesFrom(const Material& other) {
    shader = other.shader;
    renderQueue = other.renderQueue;
    colors = other.colors;
    floats = other.floats;
    vectors = other.vectors;
    textures = other.textures;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Material, "Material", engine::DataAsset)
