// Materials: a shader name, a render queue and named colour, float, vector and texture properties. A
// Material is a shared asset; renderers hand out per-renderer copies (Renderer::Materials) and take
// per-renderer overrides without a copy (MaterialPropertyBlock).
//
// Registered type: "Material".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Texture.h"

namespace engine {

struct MaterialColor {
    std::string name;
    Color value;
    static void Describe(Schema<MaterialColor>& s);
};
struct MaterialFloat {
    std::string name;
    float value = 0.f;
    static void Describe(Schema<MaterialFloat>& s);
};
struct MaterialVector {
    std::string name;
    Vec4 value{0.f};
    static void Describe(Schema<MaterialVector>& s);
};
struct MaterialTexture {
    std::string name;
    Ref<Texture> value;
    static void Describe(Schema<MaterialTexture>& s);
};

// Named properties. Integers are kept as floats, so SetInt and GetFloat read the same property.
class MaterialPropertySet {
public:
    std::vector<MaterialColor> colors;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialVector> vectors;
    std::vector<MaterialTexture> textures;

    void SetColor(std::string_view name, const Color& value);
    // Clear (0, 0, 0, 0) when absent.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;  // 0 when absent
    bool HasFloat(std::string_view name) const;
    void SetInt(std::string_view name, int32_t value) { SetFloat(name, static_cast<float>(value)); }
    int32_t GetInt(std::string_view name) const;
    void SetVector(std::string_view name, const Vec4& value);
    Vec4 GetVector(std::string_view name) const;
    bool HasVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    Texture* GetTexture(std::string_view name) const;  // nullptr when absent or destroyed
    bool HasTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    bool IsEmpty() const { return colors.empty() && floats.empty() && vectors.empty() && textures.empty(); }
    void ClearProperties();
    // Writes every property of `other` over this set's.
    void Overlay(const MaterialPropertySet& other);
};

class Material : public DataAsset, public MaterialPropertySet {
public:
    std::string shader = "Standard";
    int32_t renderQueue = 2000;  // lower draws first; 3000 and up are transparent

    // The main colour and texture: "_BaseColor" / "_BaseMap" when the material has them, else "_Color" /
    // "_MainTex".
    Color MainColor() const;
    void SetMainColor(const Color& c);
    Texture* MainTexture() const;
    void SetMainTexture(Texture* t);

    // A new material asset with the same shader, queue and properties (and the same name).
    Material* Copy() const;
    void CopyPropertiesFrom(const Material& other);

    static void Describe(Schema<Material>& s);
};

// Per-renderer property overrides applied over its materials without copying them.
class MaterialPropertyBlock : public MaterialPropertySet {
public:
    void Clear() { ClearProperties(); }
};

}  // namespace engine
