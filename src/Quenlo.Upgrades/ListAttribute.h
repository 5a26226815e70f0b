// The value of an attribute per upgrade level: from a table, else from a formula, and beyond the table a
// repeat of it, its entries in a stored random order, or its last entry. One body serves every value type.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/Attribute.h"
#include "src/Quenlo.Upgrades/RandomIndexes.h"

namespace Quenlo::Upgrades {

template <class T>
class IAttributeValue {
public:
    virtual ~IAttributeValue() = default;
    virtual T GetValue(int32_t level) = 0;
};

// A formula asset: the value computed from the level.
template <class T>
class CalculateAttributeValue : public engine::DataAsset, public IAttributeValue<T> {};

// An entry of the older form of the table.
template <class T>
struct StaticAttributeValue {
    T value{};

    const T& Value() const { return value; }
    static void Describe(engine::Schema<StaticAttributeValue>& s) { s.Field("value", &StaticAttributeValue::value); }
};

template <class T>
class IAttribute {
public:
    virtual ~IAttribute() = default;
    virtual const std::string& Name() const = 0;
    virtual bool HasStaticValues() const = 0;
    virtual const std::vector<T>& StaticAttributeValue() const = 0;
    virtual bool HasCalculatedValues() const = 0;
    virtual CalculateAttributeValue<T>* CalculatedAttributeValue() const = 0;
    virtual T Value() = 0;
};

namespace detail {
// The value when neither table nor formula gives one.
template <class T>
T DefaultAttributeValue() {
    if constexpr (std::is_same_v<T, engine::Color>)
        return engine::Color{0.f, 0.f, 0.f, 0.f};
    else
        return T{};
}

// The usual text form of a value, for the editor's preview.
inline std::string PreviewText(bool v) { return v ? "True" : "False"; }
inline std::string PreviewText(const std::string& v) { return v; }
inline std::string PreviewText(const engine::Color& c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}
inline std::string PreviewText(const engine::Vec3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
template <class T>
std::string PreviewText(const engine::Ref<T>& r) {
    const T* target = r.Get();
    return target ? target->Name() : std::string();
}
template <class T>
requires std::is_arithmetic_v<T> std::string PreviewText(T v) { return fmt::format("{}", v); }
}  // namespace detail

template <class T>
class ListAttribute : public Attribute, public IAttribute<T> {
public:
    using ValueType = T;

    bool hasStaticValues = false;
    std::vector<T> staticAttributeValues;
    std::vector<Quenlo::Upgrades::StaticAttributeValue<T>> staticAttributeValue;
    bool hasCalculatedValues = false;
    engine::Ref<CalculateAttributeValue<T>> calculatedAttributeValue;
    bool randomizeAfterMaxLevel = false;
    bool loopAfterMaxLevel = false;

    // The fields every typed attribute lists in its Describe.
    template <class D>
    static void DescribeList(engine::Schema<D>& s) {
        s.Field("hasStaticValues", &ListAttribute::hasStaticValues)
            .Field("staticAttributeValues", &ListAttribute::staticAttributeValues)
            .Field("staticAttributeValue", &ListAttribute::staticAttributeValue)
            .Field("hasCalculatedValues", &ListAttribute::hasCalculatedValues)
            .Field("calculatedAttributeValue", &ListAttribute::calculatedAttributeValue)
            .Field("randomizeAfterMaxLevel", &ListAttribute::randomizeAfterMaxLevel)
            .Field("loopAfterMaxLevel", &ListAttribute::loopAfterMaxLevel);
        s.Method("RestoreOldValues", &ListAttribute::RestoreOldValues);
    }

    const std::string& Name() const override { return engine::Object::Name(); }
    bool HasStaticValues() const override { return hasStaticValues; }
    const std::vector<T>& StaticAttributeValue() const override { return staticAttributeValues; }
    bool HasCalculatedValues() const override { return hasCalculatedValues; }
    CalculateAttributeValue<T>* CalculatedAttributeValue() const override { return calculatedAttributeValue.Get(); }

    // The value at the current level of the attribute's upgrade, and at the level above it.
    T Value() override { return GetValue(UpgradeLevel()); }
    T NextValue() { return GetValue(UpgradeLevel(true)); }
    operator T() { return Value(); }

    // The table wins for the levels it covers, then the formula; past the table without a formula the
    // random, loop or last-entry mode. A negative level reads level 0.
    virtual T GetValue(int32_t level) {
        const int32_t at = level < 0 ? 0 : level;
        const size_t count = staticAttributeValues.size();
        if (hasStaticValues && static_cast<size_t>(at) < count) return staticAttributeValues[static_cast<size_t>(at)];
        if (hasCalculatedValues)
            if (auto* formula = calculatedAttributeValue.Get()) return formula->GetValue(at);
        if (!hasStaticValues || count == 0) {
            engine::Log::Warning("Upgrade " + Name() + " no use attributes, but request GetValue()!");
            return detail::DefaultAttributeValue<T>();
        }
        const auto n = static_cast<int32_t>(count);
        const int32_t inPass = at % n;
        if (randomizeAfterMaxLevel)
            return staticAttributeValues[static_cast<size_t>(RandomAttributes().GetIndex(inPass, n))];
        if (loopAfterMaxLevel) return staticAttributeValues[static_cast<size_t>(inPass)];
        return staticAttributeValues[count - 1];
    }

    std::vector<T> StaticValues() const { return staticAttributeValues; }
    std::vector<T> GetStaticValues() const { return staticAttributeValues; }
    void SetStaticAttributesValues(std::vector<T> values) { staticAttributeValues = std::move(values); }
    void RestoreOldValues() {
        std::vector<T> values;
        values.reserve(staticAttributeValue.size());
        for (auto& entry : staticAttributeValue) values.push_back(entry.value);
        staticAttributeValues = std::move(values);
    }

    // Created at first use, keyed by the attribute's content id and name, for the table's length then.
    Utils::IRandomIndexes& RandomAttributes() {
        if (!randomAttributes)
            randomAttributes = std::make_unique<Utils::RandomIndexes>(
                RandomOrderKey(), static_cast<int32_t>(staticAttributeValues.size()));
        return *randomAttributes;
    }

    std::string GetPreviewData() override {
        const bool table = hasStaticValues && !staticAttributeValues.empty();
        const bool formula = hasCalculatedValues && calculatedAttributeValue.Get();
        if (!table && !formula) return {};
        return detail::PreviewText(Value());
    }

    // Each pass beyond the table draws a fresh order: cleared when the upgrade reaches a non-zero
    // multiple of the table's length.
    void OnIncreaseUpgrade() override {
        const auto count = static_cast<int64_t>(staticAttributeValues.size());
        if (count == 0) return;
        const int64_t current = UpgradeLevel();
        if (current != 0 && current % count == 0) RandomAttributes().Clear();
    }
    void OnResetUpgrade() override { RandomAttributes().Clear(); }

protected:
    std::unique_ptr<Utils::IRandomIndexes> randomAttributes;  // not authored
};

}  // namespace Quenlo::Upgrades
