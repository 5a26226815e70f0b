// The typed attributes: each is a ListAttribute of one value type and adds nothing but that type (a string
// attribute also marks whether its values are scene names).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/render/Texture.h"
#include "src/Quenlo.Upgrades/ListAttribute.h"

namespace Quenlo::Upgrades {

// A forward declaration is enough to name Upgrade inside a Ref here; code that uses the referenced
// upgrade must include Upgrade.h itself.
class Upgrade;
// Declared early because the last extern line below names it before its definition.
class FloatAttribute;

// Keeps sources that include this header from instantiating the list code themselves;
// Attributes.cpp holds the matching definitions.
extern template class ListAttribute<bool>;
extern template class ListAttribute<engine::Color>;
extern template class ListAttribute<int32_t>;
extern template class ListAttribute<int64_t>;
extern template class ListAttribute<float>;
extern template class ListAttribute<engine::Vec3>;
extern template class ListAttribute<std::string>;
extern template class ListAttribute<engine::Ref<engine::Sprite>>;
extern template class ListAttribute<engine::Ref<engine::SceneObject>>;
extern template class ListAttribute<engine::Ref<Upgrade>>;
extern template class ListAttribute<engine::Ref<FloatAttribute>>;

// Its table is a std::vector<bool>, whose elements are packed bits: entries can be copied out, but
// no bool& or bool* to one can be taken.
class BoolAttribute : public ListAttribute<bool> {
public:
    static void Describe(engine::Schema<BoolAttribute>& s);
};

// With neither table nor formula its value is fully transparent black, alpha 0 included.
class ColorAttribute : public ListAttribute<engine::Color> {
public:
    static void Describe(engine::Schema<ColorAttribute>& s);
};

// Also the type that upgrades use for their cost, read per level by InstanceUpgrade::GetCost.
class IntAttribute : public ListAttribute<int32_t> {
public:
    static void Describe(engine::Schema<IntAttribute>& s);
};

// The formulas in CalculatedAttributeValues.h yield float or int32_t, so none of them fits this
// type's calculatedAttributeValue.
class LongAttribute : public ListAttribute<int64_t> {
public:
    static void Describe(engine::Schema<LongAttribute>& s);
};

class FloatAttribute : public ListAttribute<float> {
public:
    static void Describe(engine::Schema<FloatAttribute>& s);
};

class Vector3Attribute : public ListAttribute<engine::Vec3> {
public:
    static void Describe(engine::Schema<Vector3Attribute>& s);
};

class StringAttribute : public ListAttribute<std::string> {
public:
    bool isSceneAttribute = false;  // its values are scene names; no run-time step reads it

    bool IsSceneAttribute() const { return isSceneAttribute; }
    static void Describe(engine::Schema<StringAttribute>& s);
};

class SpriteAttribute : public ListAttribute<engine::Ref<engine::Sprite>> {
public:
    static void Describe(engine::Schema<SpriteAttribute>& s);
};

// Object templates that code instantiates.
class TemplateAttribute : public ListAttribute<engine::Ref<engine::SceneObject>> {
public:
    static void Describe(engine::Schema<TemplateAttribute>& s);
};

// The values are upgrades in their own right, distinct from the inherited upgrade field, whose
// level picks among them.
class UpgradeAttribute : public ListAttribute<engine::Ref<Upgrade>> {
public:
    static void Describe(engine::Schema<UpgradeAttribute>& s);
};

// Reading a number takes two steps: this attribute's level picks a FloatAttribute, whose Value()
// then follows the level of its own upgrade.
class FloatAttributes : public ListAttribute<engine::Ref<FloatAttribute>> {
public:
    static void Describe(engine::Schema<FloatAttributes>& s);
};

}  // namespace Quenlo::Upgrades
