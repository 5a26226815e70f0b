// A/B-test switches: each field asset has a test key, a default and a current value that a value source
// fills in; game code reads Value or hears OnABValueChanged, raised on every write.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace Quenlo::ABVariables {

class ABFieldBase : public engine::DataAsset {
public:
    std::string abFieldID;

    const std::string& AbFieldID() const { return abFieldID; }
    virtual void ResetFieldToDefault() = 0;

    static void Describe(engine::Schema<ABFieldBase>& s);
};

template <class T>
class TypedABField : public ABFieldBase {
public:
    engine::Event<T> OnABValueChanged;
    T abDefaultValue{};
    T abCurrentValue{};

    T Value() const { return abCurrentValue; }
    void SetValue(T value) {
        abCurrentValue = value;
        if (!OnABValueChanged.Empty()) OnABValueChanged.Invoke(abCurrentValue);
    }
    T DefaultValue() const { return abDefaultValue; }
    void ResetFieldToDefault() override { SetValue(abDefaultValue); }

protected:
    template <class F>
    static void DescribeValues(engine::Schema<F>& s) {
        s.Field("abDefaultValue", &TypedABField::abDefaultValue).Field("abCurrentValue", &TypedABField::abCurrentValue);
    }
};

class BoolAB : public TypedABField<bool> {
public:
    static void Describe(engine::Schema<BoolAB>& s) { DescribeValues(s); }
};

class DoubleAB : public TypedABField<double> {
public:
    static void Describe(engine::Schema<DoubleAB>& s) { DescribeValues(s); }
};

class LongAB : public TypedABField<int64_t> {
public:
    static void Describe(engine::Schema<LongAB>& s) { DescribeValues(s); }
};

}  // namespace Quenlo::ABVariables
