/*
 * Holds the table of registered types and moves field values between objects and JSON. TypeInfo
 * walks the base chain to gather or find fields, and each FieldInfo passes its value's address to
 * ReadValue or WriteValue. Those use the field's own read or write operation if it has one, else
 * the codec for its kind, and lists and records call back into them for their parts. Bad input is
 * reported through ReadContext, whose path is pushed and popped around each nested value, and
 * reading goes on with the next value.
 */
#include "engine/core/Types.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeindex>

#include "engine/core/Log.h"

namespace engine {

// Escapes one key for a JSON Pointer in a single pass, so the '~' of an escape is not escaped
// again: "a/b~c" becomes "a~1b~0c".
std::string PointerSegment(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string ReadContext::Pointer() const {
    std::string p;
    // Escaped, so a field named "a/b" is not read as two levels.
    for (auto& s : path_) p += "/" + PointerSegment(s);
    // A path of "items" then "0" gives "/items/0"; with nothing pushed, the result is "/".
    return p.empty() ? "/" : p;
}

// Compares addresses, so it relies on one TypeInfo per type. A type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

// Base fields come first, then those of each derived type, in the order they were added. The
// pointers refer into each type's own field list, so they must not be kept across a change to it.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->Base()) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields_) out.push_back(&f);
    return out;
}

// Searches from the derived type upwards, so a derived field hides a base field of the same name,
// whereas AllFields lists both.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (auto& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (auto& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

// Uses this type's fields on both objects through untyped pointers, so src and dst must each be of
// this type or derived from it.
void TypeInfo::CopyFields(const Object& src, Object& dst, CloneContext& ctx) const {
    for (auto* f : AllFields()) f->Copy(&src, &dst, ctx);
}

Json TypeInfo::WriteFields(const Object& obj) const {
    Json o = Json::object();
    // If a base and a derived type share a field name, the derived value is written last and
    // stays.
    for (auto* f : AllFields()) o[f->name] = f->Write(&obj);
    return o;
}

std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& TypeRegistry::Table() {
    // Built at first use, so types can be registered during static initialisation whatever the
    // order of the source files. The transparent comparison lets Find look up a string_view
    // without making a string, and each TypeInfo keeps its address as the table grows.
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> table;
    return table;
}

namespace {
std::unordered_map<std::type_index, const TypeInfo*>& ByTypeId() {
    static std::unordered_map<std::type_index, const TypeInfo*> map;
    return map;
}
}  // namespace

// A second registration under the same name is logged and gets the existing entry, so whatever the
// caller adds goes to the first type.
TypeInfo& TypeRegistry::Add(std::string name) {
    auto& table = Table();
    auto it = table.find(name);
    if (it != table.end()) {
        Log::Error("Type '{}' is registered twice", name);
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name_ = name;
    // Taken before info is moved into the table; the object itself stays where it is.
    auto& ref = *info;
    table.emplace(std::move(name), std::move(info));
    return ref;
}

void TypeRegistry::SetTypeOf(const std::type_info& type, const TypeInfo* info) { ByTypeId()[type] = info; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

// Looks up the object's exact dynamic type. An unregistered class gives nullptr even when its base
// is registered.
const TypeInfo* TypeRegistry::Of(const Object& obj) {
    auto& map = ByTypeId();
    auto it = map.find(std::type_index(typeid(obj)));
    return it == map.end() ? nullptr : it->second;
}

// The table is ordered by name, so the result is too.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Table()) out.push_back(info.get());
    return out;
}

void FieldInfo::Read(void* obj, const Json& j, ReadContext& ctx) const { detail::ReadValue(*ops, Value(obj), j, ctx); }

Json FieldInfo::Write(const void* obj) const {
    Json out;
    detail::WriteValue(*ops, Value(obj), out);
    return out;
}

namespace {

// ---- reading and writing each kind of field value ---------------------------------------------------

template <class T>
T& As(void* value) {
    return *static_cast<T*>(value);
}
template <class T>
const T& As(const void* value) {
    return *static_cast<const T*>(value);
}

// Numbers that a float holds: false, with the problem reported, for anything else. A list of them is read
// all or nothing, so a bad component leaves the whole field at its default.
bool FloatOf(const Json& j, ReadContext& ctx, float& out) {
    if (!j.is_number()) {
        ctx.Error("expected numbers");
        return false;
    }
    const double v = j.get<double>();
    // Checked as a double, before narrowing: 1e39 is finite here but does not fit a float.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        ctx.Error("number out of the float range");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}
// The temporary holds four numbers and the final copy is not capped, so n must be at most 4.
bool FloatsOf(const Json& j, size_t n, ReadContext& ctx, float* out) {
    float read[4];
    for (size_t i = 0; i < n && i < 4; ++i)
        if (!FloatOf(j[i], ctx, read[i])) return false;
    std::copy(read, read + n, out);
    return true;
}

void ReadBool(const FieldOps&, void* value, const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Error("expected a bool");
    As<bool>(value) = j.get<bool>();
}
void WriteBool(const FieldOps&, const void* value, Json& out) { out = As<bool>(value); }

void ReadInt(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Error("expected an integer");
    // Checked here, before the value is narrowed to the 64 bits setInt takes.
    bool fits;
    // The two signs need separate checks. A value above the int64 maximum is allowed just for an
    // unsigned field, where the cast keeps its bits: 18446744073709551615 is passed to setInt as
    // -1. A negative number is refused for an unsigned field before setInt sees it.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        fits = (ops.isUnsigned || u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) &&
               ops.setInt(value, static_cast<int64_t>(u));
    } else {
        auto v = j.get<int64_t>();
        fits = (!ops.isUnsigned || v >= 0) && ops.setInt(value, v);
    }
    if (!fits) ctx.Error("integer out of range");
}
void WriteInt(const FieldOps& ops, const void* value, Json& out) {
    int64_t v = ops.getInt(value);
    if (ops.isUnsigned)
        out = static_cast<uint64_t>(v);
    else
        out = v;
}

void ReadFloat(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Error("expected a number");
    const double v = j.get<double>();
    const double old = ops.getFloat(value);
    // Stored first and read back below, so the field's own type decides whether the number fits.
    ops.setFloat(value, v);
    // Past the field's range the number became an infinity; the field keeps its value instead.
    if (!std::isfinite(v) || !std::isfinite(ops.getFloat(value))) {
        ops.setFloat(value, old);
        ctx.Error("number out of the float range");
    }
}
void WriteFloat(const FieldOps& ops, const void* value, Json& out) { out = ops.getFloat(value); }

void ReadString(const FieldOps&, void* value, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a string");
    As<std::string>(value) = j.get<std::string>();
}
void WriteString(const FieldOps&, const void* value, Json& out) { out = As<std::string>(value); }

// Accepts a listed name, or an integer equal to a listed value. An enum without names takes any
// integer that setInt accepts.
void ReadEnum(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx) {
    if (ops.enumNames && j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        for (auto& [v, name] : *ops.enumNames)
            if (text == name) {
                ops.setInt(value, v);
                return;
            }
        return ctx.Error("unknown enum value '" + text + "'");
    }
    if (!j.is_number_integer()) return ctx.Error("expected an enum name");
    // Such a number would wrap in the signed read below, so 18446744073709551615 could pass for an
    // enumerator of -1.
    const bool huge = j.is_number_unsigned() && j.get<uint64_t>() > std::numeric_limits<int64_t>::max();
    const int64_t v = j.get<int64_t>();
    if (ops.enumNames) {
        bool known = false;
        for (auto& [named, name] : *ops.enumNames) known |= named == v;
        if (huge || !known) return ctx.Error("unknown enum value " + j.dump());
    }
    if (huge || !ops.setInt(value, v)) ctx.Error("integer out of range");
}
// When several names share a value, the first listed is written. A value without a name is written
// as its number.
void WriteEnum(const FieldOps& ops, const void* value, Json& out) {
    int64_t v = ops.getInt(value);
    if (ops.enumNames)
        for (auto& [named, name] : *ops.enumNames)
            if (named == v) {
                out = name;
                return;
            }
    out = v;
}

void ReadVector(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx) {
    size_t n = ops.components;
    if (ops.integral) {
        auto expected = "expected an array of " + std::to_string(n) + " integers";
        if (!j.is_array() || j.size() != n) return ctx.Error(expected);
        // Filled completely before the field is touched, so one bad component leaves the whole
        // vector as it was.
        int read[4];
        for (size_t i = 0; i < n && i < 4; ++i) {
            if (!j[i].is_number_integer()) return ctx.Error(expected);
            // A component past the int range would wrap (4294967297 to 1).
            const bool fits = j[i].is_number_unsigned()
                                  ? j[i].get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                  : j[i].get<int64_t>() >= std::numeric_limits<int>::min() &&
                                        j[i].get<int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) return ctx.Error("integer out of range");
            read[i] = static_cast<int>(j[i].get<int64_t>());
        }
        std::copy(read, read + std::min<size_t>(n, 4), static_cast<int*>(value));
    } else {
        if (!j.is_array() || j.size() != n) return ctx.Error("expected an array of " + std::to_string(n) + " numbers");
        FloatsOf(j, std::min<size_t>(n, 4), ctx, static_cast<float*>(value));
    }
}
// Reads the components as consecutive ints or floats from the value's address, so a vector type
// must be laid out that way.
void WriteVector(const FieldOps& ops, const void* value, Json& out) {
    out = Json::array();
    for (size_t i = 0; i < ops.components; ++i) {
        if (ops.integral)
            out.push_back(static_cast<const int*>(value)[i]);
        else
            out.push_back(static_cast<const float*>(value)[i]);
    }
}

// Three numbers are Euler angles and four are a quaternion. The quaternion is normalised, so [0,
// 0, 0, 2] gives the identity rotation.
void ReadRotation(const FieldOps&, void* value, const Json& j, ReadContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return ctx.Error("expected Euler angles [x, y, z] or [x, y, z, w]");
    float v[4];
    if (!FloatsOf(j, j.size(), ctx, v)) return;
    auto& d = As<Quat>(value);
    if (j.size() == 3)
        d = QuatFromEuler({v[0], v[1], v[2]});
    else
        d = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
}
// Written as four numbers in the x, y, z, w order that ReadRotation expects, which avoids a trip
// through Euler angles.
void WriteRotation(const FieldOps&, const void* value, Json& out) {
    auto& q = As<Quat>(value);
    out = Json::array({q.x, q.y, q.z, q.w});
}

void ReadColor(const FieldOps&, void* value, const Json& j, ReadContext& ctx) {
    auto& d = As<Color>(value);
    if (j.is_string()) {
        auto s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return ctx.Error("expected a colour '#RRGGBB[AA]'");
        // Alpha starts at 1, so "#RRGGBB" and three-number arrays come out opaque.
        float c[4] = {1, 1, 1, 1};
        // Each step takes the two digits after position i, and i / 2 is the channel. For
        // "#FF8000", i is 0, 2 and 4, giving 255, 128 and 0, stored as 1, about 0.502 and 0. With
        // nine characters, i = 6 fills alpha.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            unsigned v = 0;
            for (size_t k = 1; k <= 2; ++k) {
                char ch = s[i + k];
                int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                            : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                     : -1;
                if (digit < 0) return ctx.Error("expected a colour '#RRGGBB[AA]'");
                v = v * 16 + static_cast<unsigned>(digit);
            }
            c[i / 2] = static_cast<float>(v) / 255.f;
        }
        d = {c[0], c[1], c[2], c[3]};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return ctx.Error("expected a colour [r, g, b, a]");
    float c[4] = {1, 1, 1, 1};
    if (!FloatsOf(j, j.size(), ctx, c)) return;
    // Only negatives are refused; components above 1 are kept as given.
    for (float v : c)
        if (v < 0.f) return ctx.Error("colour components cannot be negative");
    d = {c[0], c[1], c[2], c[3]};
}
// Uses the array form, which can hold values that two hex digits cannot, such as 1.5 or a fraction
// between two steps of 1/255.
void WriteColor(const FieldOps&, const void* value, Json& out) {
    auto& c = As<Color>(value);
    out = Json::array({c.r, c.g, c.b, c.a});
}

// Null clears the reference. Otherwise the id is resolved at once, so the target must already be
// known to the context when this field is read.
void ReadReference(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
        ops.retarget(value, nullptr);
        return;
    }
    if (!j.is_string()) return ctx.Error("expected a reference id");
    auto id = j.get<std::string>();
    Object* obj = ctx.FindById(id);
    if (!obj) return ctx.Error("dangling reference '" + id + "'");
    if (!ops.retarget(value, obj)) ctx.Error("reference '" + id + "' is not of the field's type");
}
void WriteReference(const FieldOps& ops, const void* value, Json& out) {
    const Object* o = ops.target(value);
    if (o)
        out = o->ContentId();
    else
        out = nullptr;
}

// Reads each element in place, so the container must already have room for j.size() elements. The
// index goes on the path, so an error in the third element is reported under "2", and the other
// elements are still read.
void ReadElements(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx) {
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.Push(std::to_string(i));
        detail::ReadValue(*ops.element, ops.at(value, i), j[i], ctx);
        ctx.Pop();
    }
}
void WriteElements(const FieldOps& ops, const void* value, Json& out) {
    out = Json::array();
    size_t n = ops.count(value);
    for (size_t i = 0; i < n; ++i) {
        Json element;
        // The cast is needed because at() takes a mutable pointer; the element is only read here.
        detail::WriteValue(*ops.element, ops.at(const_cast<void*>(value), i), element);
        out.push_back(std::move(element));
    }
}

void ReadList(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected a list");
    // Sized before reading because elements are filled in place. A value that is not a list has
    // returned by now and left the field alone.
    ops.resize(value, j.size());
    ReadElements(ops, value, j, ctx);
}

// A shorter list is accepted and leaves the remaining elements untouched: two values for a
// capacity of four set elements 0 and 1.
void ReadArray(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx) {
    if (!j.is_array() || j.size() > ops.capacity)
        return ctx.Error("expected a list of at most " + std::to_string(ops.capacity));
    ReadElements(ops, value, j, ctx);
}

// Collects pointers into the list that fields() returns, so that list must outlive the read that
// uses them.
std::vector<const FieldInfo*> FieldList(const FieldOps& ops) {
    std::vector<const FieldInfo*> list;
    for (auto& f : ops.fields()) list.push_back(&f);
    return list;
}

void WriteFieldObject(const FieldOps& ops, const void* record, Json& out) {
    for (auto& f : ops.fields()) out[f.name] = f.Write(record);
}

// Handles two kinds of record: a plain one is filled in place, while one with makeOwned is an
// Object reached through the value and needs a name.
void ReadRecord(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx) {
    if (!ops.makeOwned) return detail::ReadFieldObject(FieldList(ops), value, j, ctx);
    // Tested before makeOwned, so input of the wrong kind does not touch the owned object.
    if (!j.is_object()) return ctx.Error("expected an object");
    Object* obj = ops.makeOwned(value);
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        ctx.Error("expected a non-empty \"name\"");
    else
        obj->SetName(name->get<std::string>());
    // The name was handled above, so it is reserved here; otherwise it would be looked up as a
    // field. The fields are read even if the name was missing.
    detail::ReadFieldObject(FieldList(ops), obj, j, ctx, {"name"});
}
void WriteRecord(const FieldOps& ops, const void* value, Json& out) {
    // Set first, so a record without fields is written as {} and not as null.
    out = Json::object();
    if (!ops.owned) return WriteFieldObject(ops, value, out);
    const Object* obj = ops.owned(value);
    if (!obj) {
        out = nullptr;
        return;
    }
    out["name"] = obj->Name();
    WriteFieldObject(ops, obj, out);
}

using ReadFn = void (*)(const FieldOps&, void*, const Json&, ReadContext&);
using WriteFn = void (*)(const FieldOps&, const void*, Json&);
// The pair of functions that reads and writes one kind of field; both are null for a kind without
// a shared codec.
struct KindCodec {
    ReadFn read;
    WriteFn write;
};

// Indexed by FieldKind. Authored events have their own read and write on their operations.
constexpr KindCodec kKindCodecs[] = {
    {ReadBool, WriteBool},
    {ReadInt, WriteInt},
    {ReadFloat, WriteFloat},
    {ReadString, WriteString},
    {ReadEnum, WriteEnum},
    {ReadVector, WriteVector},
    {ReadRotation, WriteRotation},
    {ReadColor, WriteColor},
    {ReadReference, WriteReference},
    {ReadList, WriteElements},
    {ReadArray, WriteElements},
    {ReadRecord, WriteRecord},
    {nullptr, nullptr},
};
// Catches a missing or extra row as long as Event stays the last kind. It does not check the
// order, so a new kind needs its row at the same position as in the enum.
static_assert(std::size(kKindCodecs) == static_cast<size_t>(FieldKind::Event) + 1);

}  // namespace

namespace detail {

// The field's own read operation takes precedence over the codec of its kind. If neither exists,
// the value is left as it is.
void ReadValue(const FieldOps& ops, void* value, const Json& j, ReadContext& ctx) {
    if (ops.read) return ops.read(value, j, ctx);
    if (auto read = kKindCodecs[static_cast<size_t>(ops.kind)].read) read(ops, value, j, ctx);
}

void WriteValue(const FieldOps& ops, const void* value, Json& out) {
    if (ops.write) return ops.write(value, out);
    if (auto write = kKindCodecs[static_cast<size_t>(ops.kind)].write) write(ops, value, out);
}

// std::vector<bool> packs its elements into bits, so there is no bool in memory for the usual
// element reader to fill. Each one is read into a local and then copied.
void ReadBoolList(void* value, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected a list");
    auto& d = *static_cast<std::vector<bool>*>(value);
    d.assign(j.size(), false);
    for (size_t i = 0; i < j.size(); ++i) {
        // Reset for each element, so one that fails to read ends up false.
        bool element = false;
        ctx.Push(std::to_string(i));
        ReadBool(FieldCodec<bool>::Ops(), &element, j[i], ctx);
        ctx.Pop();
        d[i] = element;
    }
}

void WriteBoolList(const void* value, Json& out) {
    out = Json::array();
    for (bool x : *static_cast<const std::vector<bool>*>(value)) out.push_back(x);
}

// Goes through the JSON keys, not the fields, so a field absent from the JSON keeps its current
// value. An unknown key is reported and the rest are still read.
void ReadFieldObject(const std::vector<const FieldInfo*>& fields, void* obj, const Json& j, ReadContext& ctx,
                     std::initializer_list<std::string_view> reserved) {
    if (!j.is_object()) return ctx.Error("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool skip = false;
        for (auto r : reserved) skip |= it.key() == r;
        if (skip) continue;
        const FieldInfo* field = nullptr;
        // The search does not stop at a match, so the last one wins. With the base-first order of
        // AllFields, that is the derived type's field.
        for (auto* f : fields)
            if (f->name == it.key()) field = f;
        // Pushed before the check, so an unknown field is reported under its own path too.
        ctx.Push(it.key());
        if (!field)
            ctx.Error("unknown field '" + it.key() + "'");
        else
            field->Read(obj, it.value(), ctx);
        ctx.Pop();
    }
}

}  // namespace detail

}  // namespace engine
