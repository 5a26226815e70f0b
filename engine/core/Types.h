// The type registry: each type content can name registers once with its full name, base, factory and
// Describe. One description serves loading, cloning, validation and the debug panels.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/ComponentArena.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

using Json = nlohmann::json;

class TypeInfo;

// Maps originals to their copies while a tree is cloned: references inside the copied tree move to the
// copies, references to outside stay.
class CloneContext {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Map(Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// Escapes one JSON pointer segment ("~" as "~0", "/" as "~1").
std::string PointerSegment(std::string_view key);

// What a field reader needs from the loader: reference lookup and error reporting.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The object with this content id, or nullptr (the reader reports the dangling id).
    virtual Object* FindById(std::string_view id) = 0;
    // Reports a problem at the current field path.
    virtual void Error(std::string_view reason) = 0;
    // Path segments for messages ("/components/0/speed").
    void Push(std::string segment) { path_.push_back(std::move(segment)); }
    void Pop() { path_.pop_back(); }
    std::string Pointer() const;

private:
    std::vector<std::string> path_;
};

// A constant argument of an authored call.
using CallArgument = std::variant<std::monostate, bool, int32_t, float, std::string, Ref<Object>>;

namespace detail {
template <class T>
concept DescribedRecord = !std::is_base_of_v<Object, T> && requires {
    &T::Describe;
};
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    DescribeEnum(e);
};
}  // namespace detail

struct FieldInfo;

// What a field holds. Types.cpp reads and writes each kind; a header that declares fields needs no JSON.
enum class FieldKind : uint8_t {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector,
    Rotation,
    Color,
    Reference,
    List,
    Array,
    Record,
    Event
};

// The operations on one C++ type of field value, made once per type; `value` points at the value itself.
// Only the members of the value's kind are set.
struct FieldOps {
    FieldKind kind = FieldKind::Bool;
    void (*copy)(const void* src, void* dst, CloneContext& ctx) = nullptr;
    // Int and Enum as a 64-bit integer (the bits of a uint64_t for unsigned types); setInt stores nothing and
    // is false when the value does not fit.
    int64_t (*getInt)(const void* value) = nullptr;
    bool (*setInt)(void* value, int64_t v) = nullptr;
    bool isUnsigned = false;
    // Float.
    double (*getFloat)(const void* value) = nullptr;
    void (*setFloat)(void* value, double v) = nullptr;
    // Enum: the names by value when the enum has a DescribeEnum, else it is authored as a number.
    const std::vector<std::pair<int64_t, const char*>>* enumNames = nullptr;
    // Vector: the number of components and whether they are integers.
    uint8_t components = 0;
    bool integral = false;
    // Reference: the target (nullptr when empty); retarget(nullptr) clears, and is false for a target of
    // the wrong type.
    Object* (*target)(const void* value) = nullptr;
    bool (*retarget)(void* value, Object* target) = nullptr;
    // List and Array: the element's operations and access; resize is null for fixed arrays of `capacity`.
    const FieldOps* element = nullptr;
    size_t (*count)(const void* value) = nullptr;
    void (*resize)(void* value, size_t n) = nullptr;
    void* (*at)(void* value, size_t i) = nullptr;
    size_t capacity = 0;
    // Record: its described fields. An object owned by the field (a unique_ptr) also has its name authored.
    const std::vector<FieldInfo>& (*fields)() = nullptr;
    Object* (*owned)(const void* value) = nullptr;
    Object* (*makeOwned)(void* value) = nullptr;
    // Values whose JSON form is not the registry's own (authored events, packed bool lists).
    void (*read)(void* value, const Json& j, ReadContext& ctx) = nullptr;
    void (*write)(const void* value, Json& out) = nullptr;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Bool;
    const FieldOps* ops = nullptr;
    // The field's value inside an object of the declaring type, passed as void*: for Object types the
    // void* is the Object*, for records the record itself.
    std::function<void*(void* obj)> locate;

    void* Value(void* obj) const { return locate(obj); }
    const void* Value(const void* obj) const { return locate(const_cast<void*>(obj)); }
    void Copy(const void* src, void* dst, CloneContext& ctx) const { ops->copy(Value(src), Value(dst), ctx); }
    void Read(void* obj, const Json& j, ReadContext& ctx) const;
    Json Write(const void* obj) const;
};

struct MethodInfo {
    std::string name;
    // Kind of the one argument: "" for none, else "bool", "int", "float", "string", "object".
    std::string argumentKind;
    std::function<void(Object* target, const CallArgument&)> call;
    // For an "object" argument: the pointed-to type, and its registration when it has one.
    const std::type_info* objectType = nullptr;
    const TypeInfo* (*objectTypeInfo)() = nullptr;
};

class TypeInfo {
public:
    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return baseOf_ ? baseOf_() : nullptr; }
    bool IsA(const TypeInfo& other) const;
    bool IsAbstract() const { return !factory_; }
    std::unique_ptr<Object> Create() const { return factory_ ? factory_() : nullptr; }
    // A new object when this type makes a T, else nullptr.
    template <class T>
    std::unique_ptr<T> CreateAs() const {
        auto made = Create();
        T* typed = dynamic_cast<T*>(made.get());
        if (!typed) return nullptr;
        made.release();
        return std::unique_ptr<T>(typed);
    }
    // Own fields first of the root base, so a derived type's list starts with its bases' fields.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    // Copies every authored field from one object of this type to another.
    void CopyFields(const Object& src, Object& dst, CloneContext& ctx) const;
    Json WriteFields(const Object& obj) const;

private:
    friend class TypeRegistry;
    template <class T>
    friend class Schema;
    std::string name_;
    // Resolved on use: registration order across files is not fixed.
    const TypeInfo* (*baseOf_)() = nullptr;
    std::function<std::unique_ptr<Object>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    // The registered type of an object: the most derived registered type it is.
    static const TypeInfo* Of(const Object& obj);
    static void SetTypeOf(const std::type_info& type, const TypeInfo* info);
    template <class T>
    static const TypeInfo* Of() {
        return Slot<T>();
    }
    static std::vector<const TypeInfo*> All();

    template <class T, class Base>
    static bool Register(std::string name);

private:
    template <class T>
    static const TypeInfo*& Slot() {
        static const TypeInfo* info = nullptr;
        return info;
    }
    static TypeInfo& Add(std::string name);
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Table();
};

// ---- field codecs: which operations each C++ type of field value has --------------------------------

template <class M, class = void>
struct FieldCodec;

namespace detail {
// Reads or writes one value through its operations (Types.cpp).
void ReadValue(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx);
void WriteValue(const FieldOps& ops, const void* value, Json& out);
// Reads a JSON object's members into a list of fields; unknown members are reported.
void ReadFieldObject(const std::vector<const FieldInfo*>& fields, void* obj, const Json& j, ReadContext& ctx,
                     std::initializer_list<std::string_view> reserved = {});
void ReadBoolList(void* value, const Json& j, ReadContext& ctx);
void WriteBoolList(const void* value, Json& out);

// What every codec offers on top of its operations.
template <class M>
struct Codec {
    static void Read(M& d, const Json& j, ReadContext& ctx) { ReadValue(FieldCodec<M>::Ops(), &d, j, ctx); }
    static void Copy(const M& s, M& d, CloneContext& ctx) { FieldCodec<M>::Ops().copy(&s, &d, ctx); }
};

template <class M>
void CopyAssign(const void* s, void* d, CloneContext&) {
    *static_cast<M*>(d) = *static_cast<const M*>(s);
}

template <class M>
const FieldOps& PlainOps(FieldKind kind) {
    static const FieldOps ops{.kind = kind, .copy = &CopyAssign<M>};
    return ops;
}

template <class T>
Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return p;
    else
        return dynamic_cast<Object*>(p);
}

template <class T>
void* Erase(T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<Object*>(p);
    else
        return p;
}
template <class T>
T* Unerase(void* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<T*>(static_cast<Object*>(p));
    else
        return static_cast<T*>(p);
}
template <class T>
const T* Unerase(const void* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<const T*>(static_cast<const Object*>(p));
    else
        return static_cast<const T*>(p);
}

// A record's field list, built once from its Describe.
template <class R>
const std::vector<FieldInfo>& DescribedFields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> out;
        Schema<R> s(out);
        R::Describe(s);
        return out;
    }();
    return fields;
}

template <class L>
concept Resizable = requires(L& l) {
    l.resize(0);
};

// A list or fixed array: copy element by element with each element's own operations.
template <class L, class X>
const FieldOps& ListOps(FieldKind kind, size_t capacity) {
    static const FieldOps ops{
        .kind = kind,
        .copy =
            [](const void* s, void* d, CloneContext& ctx) {
                auto& src = *static_cast<const L*>(s);
                auto& dst = *static_cast<L*>(d);
                if constexpr (Resizable<L>) {
                    dst.clear();
                    dst.resize(src.size());
                }
                for (size_t i = 0; i < src.size(); ++i) FieldCodec<X>::Copy(src[i], dst[i], ctx);
            },
        .element = &FieldCodec<X>::Ops(),
        .count = [](const void* v) -> size_t { return static_cast<const L*>(v)->size(); },
        .resize =
            [] {
                void (*fn)(void*, size_t) = nullptr;
                if constexpr (Resizable<L>)
                    fn = [](void* v, size_t n) {
                        static_cast<L*>(v)->clear();
                        static_cast<L*>(v)->resize(n);
                    };
                return fn;
            }(),
        .at = [](void* v, size_t i) -> void* { return &(*static_cast<L*>(v))[i]; },
        .capacity = capacity,
    };
    return ops;
}
}  // namespace detail

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M>>> : detail::Codec<M> {
    static const FieldOps& Ops() {
        if constexpr (std::is_same_v<M, bool>) {
            return detail::PlainOps<M>(FieldKind::Bool);
        } else if constexpr (std::is_integral_v<M>) {
            static const FieldOps ops{
                .kind = FieldKind::Int,
                .copy = &detail::CopyAssign<M>,
                .getInt = [](const void* v) { return static_cast<int64_t>(*static_cast<const M*>(v)); },
                .setInt =
                    [](void* v, int64_t x) {
                        bool fits;
                        if constexpr (std::is_unsigned_v<M>)
                            fits = static_cast<uint64_t>(x) <= std::numeric_limits<M>::max();
                        else
                            fits = x >= std::numeric_limits<M>::min() && x <= std::numeric_limits<M>::max();
                        if (fits) *static_cast<M*>(v) = static_cast<M>(x);
                        return fits;
                    },
                .isUnsigned = std::is_unsigned_v<M>,
            };
            return ops;
        } else {
            static const FieldOps ops{
                .kind = FieldKind::Float,
                .copy = &detail::CopyAssign<M>,
                .getFloat = [](const void* v) { return static_cast<double>(*static_cast<const M*>(v)); },
                .setFloat = [](void* v, double x) { *static_cast<M*>(v) = static_cast<M>(x); },
            };
            return ops;
        }
    }
};

template <>
struct FieldCodec<std::string> : detail::Codec<std::string> {
    static const FieldOps& Ops() { return detail::PlainOps<std::string>(FieldKind::String); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : detail::Codec<E> {
    static const FieldOps& Ops() {
        static const std::vector<std::pair<int64_t, const char*>> names = [] {
            std::vector<std::pair<int64_t, const char*>> out;
            if constexpr (detail::NamedEnum<E>)
                for (auto& [value, name] : DescribeEnum(E{})) out.emplace_back(static_cast<int64_t>(value), name);
            return out;
        }();
        static const FieldOps ops{
            .kind = FieldKind::Enum,
            .copy = &detail::CopyAssign<E>,
            .getInt = [](const void* v) { return static_cast<int64_t>(*static_cast<const E*>(v)); },
            .setInt =
                [](void* v, int64_t x) {
                    *static_cast<E*>(v) = static_cast<E>(x);
                    return true;
                },
            .enumNames = detail::NamedEnum<E> ? &names : nullptr,
        };
        return ops;
    }
};

template <glm::length_t N, class C>
struct FieldCodec<glm::vec<N, C, glm::defaultp>, std::enable_if_t<std::is_same_v<C, float> || std::is_same_v<C, int>>>
    : detail::Codec<glm::vec<N, C, glm::defaultp>> {
    using V = glm::vec<N, C, glm::defaultp>;
    // Types.cpp reads the components as an array of N.
    static_assert(sizeof(V) == N * sizeof(C));
    static const FieldOps& Ops() {
        static const FieldOps ops{
            .kind = FieldKind::Vector,
            .copy = &detail::CopyAssign<V>,
            .components = static_cast<uint8_t>(N),
            .integral = std::is_same_v<C, int>,
        };
        return ops;
    }
};

// A rotation reads three numbers as Euler degrees, four as x, y, z, w.
template <>
struct FieldCodec<Quat> : detail::Codec<Quat> {
    static const FieldOps& Ops() { return detail::PlainOps<Quat>(FieldKind::Rotation); }
};

// A colour reads [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : detail::Codec<Color> {
    static const FieldOps& Ops() { return detail::PlainOps<Color>(FieldKind::Color); }
};

template <class T>
struct FieldCodec<Ref<T>> : detail::Codec<Ref<T>> {
    static const FieldOps& Ops() {
        static const FieldOps ops{
            .kind = FieldKind::Reference,
            .copy =
                [](const void* s, void* d, CloneContext& ctx) {
                    auto& dst = *static_cast<Ref<T>*>(d);
                    T* target = static_cast<const Ref<T>*>(s)->Get();
                    if (!target) return dst.Reset();
                    Object* mapped = ctx.Map(detail::AsObject(target));
                    if constexpr (std::is_base_of_v<Object, T>)
                        dst.Reset(static_cast<T*>(mapped));
                    else
                        dst.Reset(dynamic_cast<T*>(mapped));
                },
            .target = [](const void* v) { return detail::AsObject(static_cast<const Ref<T>*>(v)->Get()); },
            .retarget =
                [](void* v, Object* target) {
                    auto& ref = *static_cast<Ref<T>*>(v);
                    if (!target) {
                        ref.Reset();
                        return true;
                    }
                    T* typed = dynamic_cast<T*>(target);
                    if (!typed) return false;
                    ref.Reset(typed);
                    return true;
                },
        };
        return ops;
    }
};

template <class X>
struct FieldCodec<std::vector<X>> : detail::Codec<std::vector<X>> {
    static const FieldOps& Ops() { return detail::ListOps<std::vector<X>, X>(FieldKind::List, 0); }
};

// std::vector<bool> packs its elements, so the generic list operations cannot reach them.
template <>
struct FieldCodec<std::vector<bool>> : detail::Codec<std::vector<bool>> {
    static const FieldOps& Ops() {
        static const FieldOps ops{
            .kind = FieldKind::List,
            .copy = &detail::CopyAssign<std::vector<bool>>,
            .element = &FieldCodec<bool>::Ops(),
            .read = &detail::ReadBoolList,
            .write = &detail::WriteBoolList,
        };
        return ops;
    }
};

template <class X, size_t N>
struct FieldCodec<std::array<X, N>> : detail::Codec<std::array<X, N>> {
    static const FieldOps& Ops() { return detail::ListOps<std::array<X, N>, X>(FieldKind::Array, N); }
};

// Plain records that describe themselves with a static Describe(Schema<R>&).
template <class R>
struct FieldCodec<R, std::enable_if_t<detail::DescribedRecord<R>>> : detail::Codec<R> {
    static const std::vector<FieldInfo>& Fields() { return detail::DescribedFields<R>(); }
    static const FieldOps& Ops() {
        static const FieldOps ops{
            .kind = FieldKind::Record,
            .copy =
                [](const void* s, void* d, CloneContext& ctx) {
                    for (auto& f : Fields()) f.Copy(s, d, ctx);
                },
            .fields = &Fields,
        };
        return ops;
    }
};

namespace detail {
// An object owned by its field and authored inline as a JSON object with its "name" and its fields.
template <class T>
struct OwnedObjectCodec : Codec<std::unique_ptr<T>> {
    static const std::vector<FieldInfo>& Fields() { return DescribedFields<T>(); }
    static const FieldOps& Ops() {
        static const FieldOps ops{
            .kind = FieldKind::Record,
            .copy =
                [](const void* s, void* d, CloneContext& ctx) {
                    auto& src = *static_cast<const std::unique_ptr<T>*>(s);
                    auto& dst = *static_cast<std::unique_ptr<T>*>(d);
                    if (!src) return dst.reset();
                    dst = std::make_unique<T>();
                    dst->SetName(src->Name());
                    for (auto& f : Fields())
                        f.Copy(static_cast<const Object*>(src.get()), static_cast<Object*>(dst.get()), ctx);
                },
            .fields = &Fields,
            .owned = [](const void* v) -> Object* { return static_cast<const std::unique_ptr<T>*>(v)->get(); },
            .makeOwned = [](void* v) -> Object* {
                auto& slot = *static_cast<std::unique_ptr<T>*>(v);
                slot = std::make_unique<T>();
                return slot.get();
            },
        };
        return ops;
    }
};

template <class A>
struct ArgumentKind;
template <>
struct ArgumentKind<bool> {
    static constexpr const char* name = "bool";
};
template <>
struct ArgumentKind<int32_t> {
    static constexpr const char* name = "int";
};
template <>
struct ArgumentKind<float> {
    static constexpr const char* name = "float";
};
template <>
struct ArgumentKind<std::string> {
    static constexpr const char* name = "string";
};

template <class A>
std::decay_t<A> ArgumentAs(const CallArgument& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int32_t> || std::is_same_v<D, float> ||
                  std::is_same_v<D, std::string>) {
        if (auto* v = std::get_if<D>(&arg)) return *v;
        if constexpr (std::is_same_v<D, float>)
            if (auto* i = std::get_if<int32_t>(&arg)) return static_cast<float>(*i);
        return D{};
    } else {
        // A pointer to an object type.
        using P = std::remove_pointer_t<D>;
        if (auto* r = std::get_if<Ref<Object>>(&arg)) return dynamic_cast<P*>(r->Get());
        return nullptr;
    }
}
}  // namespace detail

// What a type's Describe receives: the list of its own authored fields and callable methods.
template <class T>
class Schema {
public:
    explicit Schema(std::vector<FieldInfo>& fields, std::vector<MethodInfo>* methods = nullptr)
        : fields_(fields), methods_(methods) {}

    template <class C, class M>
    Schema& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        const FieldOps& ops = FieldCodec<M>::Ops();
        fields_.push_back({std::move(name), ops.kind, &ops,
                           [member](void* o) -> void* { return &(detail::Unerase<T>(o)->*member); }});
        return *this;
    }

    // A method that authored event lists may call: no argument, or one bool, int, float, string or object.
    template <class C>
    Schema& Method(std::string name, void (C::*fn)()) {
        AddMethod(std::move(name), "", [fn](Object* t, const CallArgument&) {
            if (auto* c = dynamic_cast<C*>(t)) (c->*fn)();
        });
        return *this;
    }
    template <class C, class A>
    Schema& Method(std::string name, void (C::*fn)(A)) {
        using D = std::decay_t<A>;
        const char* kind;
        if constexpr (std::is_pointer_v<D>)
            kind = "object";
        else
            kind = detail::ArgumentKind<D>::name;
        AddMethod(std::move(name), kind, [fn](Object* t, const CallArgument& a) {
            if (auto* c = dynamic_cast<C*>(t)) (c->*fn)(detail::ArgumentAs<A>(a));
        });
        if constexpr (std::is_pointer_v<D>) {
            using P = std::remove_cv_t<std::remove_pointer_t<D>>;
            if (methods_) {
                methods_->back().objectType = &typeid(P);
                methods_->back().objectTypeInfo = &TypeRegistry::Of<P>;
            }
        }
        return *this;
    }

private:
    void AddMethod(std::string name, std::string kind, std::function<void(Object*, const CallArgument&)> call) {
        if (!methods_) return;
        methods_->push_back({std::move(name), std::move(kind), std::move(call), nullptr, nullptr});
    }
    std::vector<FieldInfo>& fields_;
    std::vector<MethodInfo>* methods_;
};

template <class T, class Base>
bool TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Object, T>);
    TypeInfo& info = Add(std::move(name));
    if constexpr (!std::is_same_v<T, Base>) info.baseOf_ = [] { return Slot<Base>(); };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.factory_ = [] { return std::unique_ptr<Object>(detail::New<T>()); };
    if constexpr (requires(Schema<T> & s) { T::Describe(s); }) {
        // Only a type's own Describe: a derived type without one inherits its base's fields as they are.
        if constexpr (std::is_same_v<decltype(&T::Describe), void (*)(Schema<T>&)>) {
            Schema<T> s(info.fields_, &info.methods_);
            T::Describe(s);
        }
    }
    Slot<T>() = &info;
    SetTypeOf(typeid(T), &info);
    return true;
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a type once, in its .cpp: ENGINE_REGISTER_TYPE(Shelf, "Quenlo.Tillbrook.Shelves.Shelf", Behaviour)
#define ENGINE_REGISTER_TYPE(Type, FullName, BaseType)                                                                \
    namespace {                                                                                                       \
    [[maybe_unused]] const bool ENGINE_CONCAT(engineRegistered_,                                                      \
                                              __LINE__) = ::engine::TypeRegistry::Register<Type, BaseType>(FullName); \
    }
