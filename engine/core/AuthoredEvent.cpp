#include "engine/core/AuthoredEvent.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine::detail {

namespace {

// Reads the constant argument of an authored call for a method taking `kind`; false after reporting.
bool ReadCallArgument(const std::string& kind, const Json& j, CallArgument& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = {};
        if (kind == "bool")
            out = false;
        else if (kind == "int")
            out = int32_t{0};
        else if (kind == "float")
            out = 0.f;
        else if (kind == "string")
            out = std::string{};
        else if (kind == "object")
            out = Ref<Object>{};
        return true;
    }
    if (kind.empty()) {
        ctx.Error("the method takes no argument");
        return false;
    }
    if (kind == "bool") {
        if (!j.is_boolean()) return ctx.Error("expected a bool argument"), false;
        out = j.get<bool>();
    } else if (kind == "int") {
        if (!j.is_number_integer()) return ctx.Error("expected an integer argument"), false;
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                   : (j.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                      j.get<int64_t>() > std::numeric_limits<int32_t>::max()))
            return ctx.Error("integer argument out of range"), false;
        out = static_cast<int32_t>(j.get<int64_t>());
    } else if (kind == "float") {
        if (!j.is_number()) return ctx.Error("expected a number argument"), false;
        out = j.get<float>();
    } else if (kind == "string") {
        if (!j.is_string()) return ctx.Error("expected a string argument"), false;
        out = j.get<std::string>();
    } else if (kind == "object") {
        if (!j.is_string()) return ctx.Error("expected a reference id argument"), false;
        auto id = j.get<std::string>();
        Object* obj = ctx.FindById(id);
        if (!obj) return ctx.Error("dangling reference '" + id + "'"), false;
        out = Ref<Object>(obj);
    } else {
        ctx.Error("the method's argument kind '" + kind + "' cannot be authored");
        return false;
    }
    return true;
}

Json WriteCallArgument(const CallArgument& a) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<V, Ref<Object>>)
                return v.Get() ? Json(v.Get()->ContentId()) : Json(nullptr);
            else
                return Json(v);
        },
        a);
}

void ReadCall(std::vector<AuthoredCall>& calls, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected a call {\"target\", \"method\", \"argument\"}");
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "argument") {
            ctx.Push(it.key());
            ctx.Error("unknown key '" + it.key() + "'");
            ctx.Pop();
            ok = false;
        }
    auto target = j.find("target");
    auto method = j.find("method");
    if (target == j.end() || !target->is_string()) return ctx.Error("a call needs a \"target\" id");
    if (method == j.end() || !method->is_string()) return ctx.Error("a call needs a \"method\" name");
    auto id = target->get<std::string>();
    auto name = method->get<std::string>();
    ctx.Push("target");
    Object* obj = ctx.FindById(id);
    if (!obj) ctx.Error("dangling reference '" + id + "'");
    ctx.Pop();
    if (!obj) return;
    const TypeInfo* type = TypeRegistry::Of(*obj);
    const MethodInfo* m = type ? type->FindMethod(name) : nullptr;
    if (!m) {
        ctx.Push("method");
        ctx.Error("unknown method '" + name + "' on " + (type ? "'" + type->Name() + "'" : "an unregistered type"));
        ctx.Pop();
        return;
    }
    CallArgument arg;
    auto argument = j.find("argument");
    if (argument != j.end()) {
        ctx.Push("argument");
        bool read = ReadCallArgument(m->argumentKind, *argument, arg, ctx);
        ctx.Pop();
        if (!read) return;
    } else {
        ReadCallArgument(m->argumentKind, Json(nullptr), arg, ctx);
    }
    if (!ok) return;
    calls.push_back({Ref<Object>(obj), name, std::move(arg), m});
}

}  // namespace

void ReadCalls(std::vector<AuthoredCall>& calls, const Json& j, ReadContext& ctx) {
    calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) return ctx.Error("expected a list of calls");
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.Push(std::to_string(i));
        ReadCall(calls, j[i], ctx);
        ctx.Pop();
    }
}

void WriteCalls(const std::vector<AuthoredCall>& calls, Json& out) {
    out = Json::array();
    for (auto& c : calls) {
        Json o = Json::object();
        Object* t = c.target.Get();
        o["target"] = t ? Json(t->ContentId()) : Json(nullptr);
        o["method"] = c.method;
        if (!std::holds_alternative<std::monostate>(c.argument)) o["argument"] = WriteCallArgument(c.argument);
        out.push_back(std::move(o));
    }
}

void CopyCalls(const std::vector<AuthoredCall>& src, std::vector<AuthoredCall>& dst, CloneContext& ctx) {
    dst.clear();
    for (auto& c : src) {
        AuthoredCall copy = c;
        if (Object* t = c.target.Get()) copy.target.Reset(ctx.Map(t));
        if (auto* r = std::get_if<Ref<Object>>(&c.argument))
            if (Object* o = r->Get()) copy.argument = Ref<Object>(ctx.Map(o));
        dst.push_back(std::move(copy));
    }
}

}  // namespace engine::detail
