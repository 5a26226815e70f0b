#include "engine/core/Types.h"

#include <typeindex>

#include "engine/core/Log.h"

namespace engine {

std::string ReadContext::Pointer() const {
    std::string p;
    for (auto& s : path_) p += "/" + s;
    return p.empty() ? "/" : p;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->Base()) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields_) out.push_back(&f);
    return out;
}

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

void TypeInfo::CopyFields(const Object& src, Object& dst, CloneContext& ctx) const {
    for (auto* f : AllFields()) f->copy(&src, &dst, ctx);
}

Json TypeInfo::WriteFields(const Object& obj) const {
    Json o = Json::object();
    for (auto* f : AllFields()) o[f->name] = f->write(&obj);
    return o;
}

std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& TypeRegistry::Table() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> table;
    return table;
}

namespace {
std::unordered_map<std::type_index, const TypeInfo*>& ByTypeId() {
    static std::unordered_map<std::type_index, const TypeInfo*> map;
    return map;
}
}  // namespace

TypeInfo& TypeRegistry::Add(std::string name) {
    auto& table = Table();
    auto it = table.find(name);
    if (it != table.end()) {
        Log::Error("Type '{}' is registered twice", name);
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name_ = name;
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

const TypeInfo* TypeRegistry::Of(const Object& obj) {
    auto& map = ByTypeId();
    auto it = map.find(std::type_index(typeid(obj)));
    return it == map.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Table()) out.push_back(info.get());
    return out;
}

void FieldCodec<Quat>::Read(Quat& d, const Json& j, ReadContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return ctx.Error("expected Euler angles [x, y, z] or [x, y, z, w]");
    for (auto& v : j)
        if (!v.is_number()) return ctx.Error("expected numbers");
    if (j.size() == 3) d = QuatFromEuler({j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
    else d = glm::normalize(Quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
}

void FieldCodec<Color>::Read(Color& d, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        auto s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return ctx.Error("expected a colour '#RRGGBB[AA]'");
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            unsigned v = 0;
            for (size_t k = 1; k <= 2; ++k) {
                char ch = s[i + k];
                int digit = ch >= '0' && ch <= '9' ? ch - '0'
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
    for (auto& v : j)
        if (!v.is_number()) return ctx.Error("expected numbers");
    d = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
}

namespace detail {
void ReadFieldObject(const std::vector<const FieldInfo*>& fields, void* obj, const Json& j, ReadContext& ctx,
                     std::initializer_list<std::string_view> reserved) {
    if (!j.is_object()) return ctx.Error("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool skip = false;
        for (auto r : reserved) skip |= it.key() == r;
        if (skip) continue;
        const FieldInfo* field = nullptr;
        for (auto* f : fields)
            if (f->name == it.key()) field = f;
        ctx.Push(it.key());
        if (!field) ctx.Error("unknown field '" + it.key() + "'");
        else field->read(obj, it.value(), ctx);
        ctx.Pop();
    }
}
}  // namespace detail

}  // namespace engine
