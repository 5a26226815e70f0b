// The type registry: each type content can name registers once with its full name, base, factory and
// Describe. One description serves loading, cloning, validation and the debug panels.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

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

template <class E>
using EnumNames = std::vector<std::pair<E, const char*>>;

namespace detail {
template <class T>
concept DescribedRecord = !std::is_base_of_v<Object, T> && requires { &T::Describe; };
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { DescribeEnum(e); };
}  // namespace detail

template <class T>
class Schema;

struct FieldInfo {
    std::string name;
    std::string kind;
    // Operate on the declaring type's object, passed as void*: for Object types the void* is the
    // Object*, for records the record itself.
    std::function<void(const void* src, void* dst, CloneContext&)> copy;
    std::function<void(void* obj, const Json&, ReadContext&)> read;
    std::function<Json(const void* obj)> write;
};

struct MethodInfo {
    std::string name;
    // Kind of the one argument: "" for none, else "bool", "int", "float", "string", "object".
    std::string argumentKind;
    std::function<void(Object* target, const CallArgument&)> call;
};

class TypeInfo {
public:
    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return baseOf_ ? baseOf_() : nullptr; }
    bool IsA(const TypeInfo& other) const;
    bool IsAbstract() const { return !factory_; }
    std::unique_ptr<Object> Create() const { return factory_ ? factory_() : nullptr; }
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

// ---- field codecs: one specialisation per field kind ------------------------------------------------

template <class M, class = void>
struct FieldCodec;

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M>>> {
    static const char* Kind() {
        if constexpr (std::is_same_v<M, bool>) return "bool";
        else if constexpr (std::is_integral_v<M>) return "int";
        else return "float";
    }
    static void Copy(const M& s, M& d, CloneContext&) { d = s; }
    static void Read(M& d, const Json& j, ReadContext& ctx) {
        if constexpr (std::is_same_v<M, bool>) {
            if (!j.is_boolean()) return ctx.Error("expected a bool");
            d = j.get<bool>();
        } else if constexpr (std::is_integral_v<M>) {
            if (!j.is_number_integer()) return ctx.Error("expected an integer");
            auto v = j.get<int64_t>();
            if (v < static_cast<int64_t>(std::numeric_limits<M>::min()) ||
                (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<M>::max())))
                return ctx.Error("integer out of range");
            d = static_cast<M>(v);
        } else {
            if (!j.is_number()) return ctx.Error("expected a number");
            d = j.get<M>();
        }
    }
    static Json Write(const M& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static const char* Kind() { return "string"; }
    static void Copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
    static void Read(std::string& d, const Json& j, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a string");
        d = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Kind() { return "enum"; }
    static void Copy(const E& s, E& d, CloneContext&) { d = s; }
    static void Read(E& d, const Json& j, ReadContext& ctx) {
        if constexpr (detail::NamedEnum<E>) {
            if (j.is_string()) {
                for (auto& [value, name] : DescribeEnum(E{}))
                    if (j.get<std::string>() == name) {
                        d = value;
                        return;
                    }
                return ctx.Error("unknown enum value '" + j.get<std::string>() + "'");
            }
        }
        if (!j.is_number_integer()) return ctx.Error("expected an enum name");
        d = static_cast<E>(j.get<int64_t>());
    }
    static Json Write(const E& v) {
        if constexpr (detail::NamedEnum<E>) {
            for (auto& [value, name] : DescribeEnum(E{}))
                if (value == v) return name;
        }
        return static_cast<int64_t>(v);
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static const char* Kind() { return "vector"; }
    static void Copy(const V& s, V& d, CloneContext&) { d = s; }
    static void Read(V& d, const Json& j, ReadContext& ctx) {
        if (!j.is_array() || j.size() != N) return ctx.Error("expected an array of " + std::to_string(N) + " numbers");
        for (glm::length_t i = 0; i < N; ++i) {
            if (!j[i].is_number()) return ctx.Error("expected numbers");
            d[i] = j[i].get<float>();
        }
    }
    static Json Write(const V& v) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, int, glm::defaultp>> {
    using V = glm::vec<N, int, glm::defaultp>;
    static const char* Kind() { return "vector"; }
    static void Copy(const V& s, V& d, CloneContext&) { d = s; }
    static void Read(V& d, const Json& j, ReadContext& ctx) {
        if (!j.is_array() || j.size() != N) return ctx.Error("expected an array of " + std::to_string(N) + " integers");
        for (glm::length_t i = 0; i < N; ++i) {
            if (!j[i].is_number_integer()) return ctx.Error("expected an array of " + std::to_string(N) + " integers");
            d[i] = j[i].get<int>();
        }
    }
    static Json Write(const V& v) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

template <>
struct FieldCodec<Quat> {
    static const char* Kind() { return "rotation"; }
    static void Copy(const Quat& s, Quat& d, CloneContext&) { d = s; }
    // Three numbers are Euler degrees, four are x, y, z, w.
    static void Read(Quat& d, const Json& j, ReadContext& ctx);
    static Json Write(const Quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
};

template <>
struct FieldCodec<Color> {
    static const char* Kind() { return "color"; }
    static void Copy(const Color& s, Color& d, CloneContext&) { d = s; }
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(Color& d, const Json& j, ReadContext& ctx);
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static const char* Kind() { return "reference"; }
    static void Copy(const Ref<T>& s, Ref<T>& d, CloneContext& ctx) {
        T* target = s.Get();
        if (!target) {
            d.Reset();
            return;
        }
        Object* obj;
        if constexpr (std::is_base_of_v<Object, T>) obj = target;
        else obj = dynamic_cast<Object*>(target);
        Object* mapped = ctx.Map(obj);
        if constexpr (std::is_base_of_v<Object, T>) d.Reset(static_cast<T*>(mapped));
        else d.Reset(dynamic_cast<T*>(mapped));
    }
    static void Read(Ref<T>& d, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            d.Reset();
            return;
        }
        if (!j.is_string()) return ctx.Error("expected a reference id");
        auto id = j.get<std::string>();
        Object* obj = ctx.FindById(id);
        if (!obj) return ctx.Error("dangling reference '" + id + "'");
        T* typed = dynamic_cast<T*>(obj);
        if (!typed) return ctx.Error("reference '" + id + "' is not of the field's type");
        d.Reset(typed);
    }
    static Json Write(const Ref<T>& r) {
        T* t = r.Get();
        if (!t) return nullptr;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) o = t;
        else o = dynamic_cast<const Object*>(t);
        return o ? Json(o->ContentId()) : Json(nullptr);
    }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static const char* Kind() { return "list"; }
    static void Copy(const std::vector<X>& s, std::vector<X>& d, CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<X>::Copy(s[i], d[i], ctx);
    }
    static void Read(std::vector<X>& d, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected a list");
        d.clear();
        d.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.Push(std::to_string(i));
            FieldCodec<X>::Read(d[i], j[i], ctx);
            ctx.Pop();
        }
    }
    static Json Write(const std::vector<X>& v) {
        Json a = Json::array();
        for (auto& x : v) a.push_back(FieldCodec<X>::Write(x));
        return a;
    }
};

// std::vector<bool> packs its elements, so the generic list codec cannot bind them.
template <>
struct FieldCodec<std::vector<bool>> {
    static const char* Kind() { return "list"; }
    static void Copy(const std::vector<bool>& s, std::vector<bool>& d, CloneContext&) { d = s; }
    static void Read(std::vector<bool>& d, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected a list");
        d.assign(j.size(), false);
        for (size_t i = 0; i < j.size(); ++i) {
            bool value = false;
            ctx.Push(std::to_string(i));
            FieldCodec<bool>::Read(value, j[i], ctx);
            ctx.Pop();
            d[i] = value;
        }
    }
    static Json Write(const std::vector<bool>& v) {
        Json a = Json::array();
        for (bool x : v) a.push_back(x);
        return a;
    }
};

template <class X, size_t N>
struct FieldCodec<std::array<X, N>> {
    static const char* Kind() { return "array"; }
    static void Copy(const std::array<X, N>& s, std::array<X, N>& d, CloneContext& ctx) {
        for (size_t i = 0; i < N; ++i) FieldCodec<X>::Copy(s[i], d[i], ctx);
    }
    static void Read(std::array<X, N>& d, const Json& j, ReadContext& ctx) {
        if (!j.is_array() || j.size() > N) return ctx.Error("expected a list of at most " + std::to_string(N));
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.Push(std::to_string(i));
            FieldCodec<X>::Read(d[i], j[i], ctx);
            ctx.Pop();
        }
    }
    static Json Write(const std::array<X, N>& v) {
        Json a = Json::array();
        for (auto& x : v) a.push_back(FieldCodec<X>::Write(x));
        return a;
    }
};

// Plain records that describe themselves with a static Describe(Schema<R>&).
template <class R>
struct FieldCodec<R, std::enable_if_t<detail::DescribedRecord<R>>> {
    static const char* Kind() { return "record"; }
    static const std::vector<FieldInfo>& Fields();
    static void Copy(const R& s, R& d, CloneContext& ctx) {
        for (auto& f : Fields()) f.copy(&s, &d, ctx);
    }
    static void Read(R& d, const Json& j, ReadContext& ctx);
    static Json Write(const R& v) {
        Json o = Json::object();
        for (auto& f : Fields()) o[f.name] = f.write(&v);
        return o;
    }
};

namespace detail {
// Reads a JSON object's members into a list of fields; unknown members are reported.
void ReadFieldObject(const std::vector<const FieldInfo*>& fields, void* obj, const Json& j, ReadContext& ctx,
                     std::initializer_list<std::string_view> reserved = {});

template <class T>
void* Erase(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<Object*>(p);
    else return p;
}
template <class T>
T* Unerase(void* p) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(static_cast<Object*>(p));
    else return static_cast<T*>(p);
}
template <class T>
const T* Unerase(const void* p) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<const T*>(static_cast<const Object*>(p));
    else return static_cast<const T*>(p);
}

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
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<M>::Kind();
        f.copy = [member](const void* s, void* d, CloneContext& ctx) {
            FieldCodec<M>::Copy(detail::Unerase<T>(s)->*member, detail::Unerase<T>(d)->*member, ctx);
        };
        f.read = [member](void* o, const Json& j, ReadContext& ctx) {
            FieldCodec<M>::Read(detail::Unerase<T>(o)->*member, j, ctx);
        };
        f.write = [member](const void* o) { return FieldCodec<M>::Write(detail::Unerase<T>(o)->*member); };
        fields_.push_back(std::move(f));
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
        if constexpr (std::is_pointer_v<D>) kind = "object";
        else kind = detail::ArgumentKind<D>::name;
        AddMethod(std::move(name), kind, [fn](Object* t, const CallArgument& a) {
            if (auto* c = dynamic_cast<C*>(t)) (c->*fn)(detail::ArgumentAs<A>(a));
        });
        return *this;
    }

private:
    void AddMethod(std::string name, std::string kind, std::function<void(Object*, const CallArgument&)> call) {
        if (!methods_) return;
        methods_->push_back({std::move(name), std::move(kind), std::move(call)});
    }
    std::vector<FieldInfo>& fields_;
    std::vector<MethodInfo>* methods_;
};

template <class R>
const std::vector<FieldInfo>& FieldCodec<R, std::enable_if_t<detail::DescribedRecord<R>>>::Fields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> out;
        Schema<R> s(out);
        R::Describe(s);
        return out;
    }();
    return fields;
}

template <class R>
void FieldCodec<R, std::enable_if_t<detail::DescribedRecord<R>>>::Read(R& d, const Json& j, ReadContext& ctx) {
    std::vector<const FieldInfo*> list;
    for (auto& f : Fields()) list.push_back(&f);
    detail::ReadFieldObject(list, &d, j, ctx);
}

template <class T, class Base>
bool TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Object, T>);
    TypeInfo& info = Add(std::move(name));
    if constexpr (!std::is_same_v<T, Base>) info.baseOf_ = [] { return Slot<Base>(); };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.factory_ = [] { return std::unique_ptr<Object>(new T()); };
    if constexpr (requires(Schema<T>& s) { T::Describe(s); }) {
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
#define ENGINE_REGISTER_TYPE(Type, FullName, BaseType)                                               \
    namespace {                                                                                      \
    [[maybe_unused]] const bool ENGINE_CONCAT(engineRegistered_, __LINE__) =                         \
        ::engine::TypeRegistry::Register<Type, BaseType>(FullName);                                  \
    }
