/*
 * Compiles the shared list code once per value type, gives the typed attributes their field lists
 * and registers them by name. The explicit instantiations pair with the extern declarations in
 * Attributes.h, so other sources link to the bodies emitted here. A static initializer at the end
 * adds a content rule for the scene names held by string attributes.
 */
#include "src/Quenlo.Upgrades/Attributes.h"

#include "engine/content/ContentCheck.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Upgrades {

// Each line here needs its extern twin in the header and the reverse: a type declared there but
// not instantiated here leaves its users with unresolved symbols at link time.
template class ListAttribute<bool>;
template class ListAttribute<engine::Color>;
template class ListAttribute<int32_t>;
template class ListAttribute<int64_t>;
template class ListAttribute<float>;
template class ListAttribute<engine::Vec3>;
template class ListAttribute<std::string>;
template class ListAttribute<engine::Ref<engine::Sprite>>;
template class ListAttribute<engine::Ref<engine::SceneObject>>;
// Needs Upgrade as a complete type, because the preview text calls Name() on the referenced
// object; Upgrade.h supplies it.
template class ListAttribute<engine::Ref<Upgrade>>;
template class ListAttribute<engine::Ref<FloatAttribute>>;

// DescribeList is a template over the schema's type, so each class passes its own schema and gets
// the shared list fields and the RestoreOldValues method. A field added there reaches every typed
// attribute.
void BoolAttribute::Describe(engine::Schema<BoolAttribute>& s) { DescribeList(s); }
void ColorAttribute::Describe(engine::Schema<ColorAttribute>& s) { DescribeList(s); }
void IntAttribute::Describe(engine::Schema<IntAttribute>& s) { DescribeList(s); }
void LongAttribute::Describe(engine::Schema<LongAttribute>& s) { DescribeList(s); }
void FloatAttribute::Describe(engine::Schema<FloatAttribute>& s) { DescribeList(s); }
void Vector3Attribute::Describe(engine::Schema<Vector3Attribute>& s) { DescribeList(s); }
void SpriteAttribute::Describe(engine::Schema<SpriteAttribute>& s) { DescribeList(s); }
void TemplateAttribute::Describe(engine::Schema<TemplateAttribute>& s) { DescribeList(s); }
void UpgradeAttribute::Describe(engine::Schema<UpgradeAttribute>& s) { DescribeList(s); }
void FloatAttributes::Describe(engine::Schema<FloatAttributes>& s) { DescribeList(s); }
void StringAttribute::Describe(engine::Schema<StringAttribute>& s) {
    DescribeList(s);
    // Listed after the shared fields; the content rule below reads this flag to pick the
    // attributes it checks.
    s.Field("isSceneAttribute", &StringAttribute::isSceneAttribute);
}

}  // namespace Quenlo::Upgrades

// Registered under Attribute: the generic list has no name of its own, and each type lists its fields.
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::BoolAttribute, "Quenlo.Upgrades.BoolAttribute", Quenlo::Upgrades::Attribute)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::ColorAttribute, "Quenlo.Upgrades.ColorAttribute", Quenlo::Upgrades::Attribute)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::IntAttribute, "Quenlo.Upgrades.IntAttribute", Quenlo::Upgrades::Attribute)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::LongAttribute, "Quenlo.Upgrades.LongAttribute", Quenlo::Upgrades::Attribute)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::FloatAttribute, "Quenlo.Upgrades.FloatAttribute", Quenlo::Upgrades::Attribute)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::Vector3Attribute, "Quenlo.Upgrades.Vector3Attribute",
                     Quenlo::Upgrades::Attribute)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::StringAttribute, "Quenlo.Upgrades.StringAttribute", Quenlo::Upgrades::Attribute)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::SpriteAttribute, "Quenlo.Upgrades.SpriteAttribute", Quenlo::Upgrades::Attribute)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::TemplateAttribute, "Quenlo.Upgrades.TemplateAttribute",
                     Quenlo::Upgrades::Attribute)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::UpgradeAttribute, "Quenlo.Upgrades.UpgradeAttribute",
                     Quenlo::Upgrades::Attribute)
ENGINE_REGISTER_TYPE(Quenlo::Upgrades::FloatAttributes, "Quenlo.Upgrades.FloatAttributes", Quenlo::Upgrades::Attribute)

namespace {
// A scene attribute's values are scene names: each must be in the build list.
[[maybe_unused]] const bool sceneNamesChecked = engine::AddContentRule([](const engine::ContentRuleContext& check) {
    // The cast gives null for assets of other types, so these are skipped along with string
    // attributes that are not flagged.
    for (auto& asset : check.GetRuntime().Assets())
        if (auto* attribute = dynamic_cast<Quenlo::Upgrades::StringAttribute*>(asset.get());
            attribute && attribute->IsSceneAttribute()) {
            // The path names the entry by its zero-based position: the third is
            // /fields/staticAttributeValues/2. hasStaticValues is not consulted, so a table that
            // is switched off is checked as well.
            for (size_t i = 0; i < attribute->staticAttributeValues.size(); ++i)
                check.CheckSceneName(*attribute, "/fields/staticAttributeValues/" + std::to_string(i),
                                     attribute->staticAttributeValues[i]);
            // The older table is checked too, since RestoreOldValues can copy it over the current
            // one. Its entries are records, so the path goes one step deeper, as in
            // /fields/staticAttributeValue/0/value.
            for (size_t i = 0; i < attribute->staticAttributeValue.size(); ++i)
                check.CheckSceneName(*attribute, "/fields/staticAttributeValue/" + std::to_string(i) + "/value",
                                     attribute->staticAttributeValue[i].value);
        }
});
}  // namespace
