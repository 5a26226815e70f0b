/*
 * Reads, writes, copies and checks the method calls that an event lists in JSON. ReadCalls passes
 * each element to ReadCall, which finds the target object, looks up the method in its type info,
 * then settles the argument: a constant through ReadCallArgument, or the event's own if
 * ForwardProblem finds nothing against it. A call with a problem is reported and left out, and
 * reading goes on with the next. WriteCalls turns the calls back into JSON, and CopyCalls
 * redirects their object references through a clone context.
 */
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Types.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine::detail {

namespace {

// Reads the constant argument of an authored call for a method taking `kind`; false after reporting.
bool ReadCallArgument(const std::string& kind, const Json& j, CallArgument& out, ReadContext& ctx) {
    // Null means the default for the kind, so the variant still holds the type the method takes:
    // int32_t 0 for "int", an empty reference for "object". An empty or unlisted kind leaves it
    // without a value. This branch cannot fail.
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
        // Error returns nothing; the comma makes the whole expression false, so reporting and
        // failing fit in one return.
        if (!j.is_boolean()) return ctx.Error("expected a bool argument"), false;
        out = j.get<bool>();
    } else if (kind == "int") {
        // A number written as 2.0 is parsed as floating point and refused here, while a "float"
        // argument accepts a plain 2.
        if (!j.is_number_integer()) return ctx.Error("expected an integer argument"), false;
        // Unsigned values are compared as uint64_t, because a very large one read as int64_t would
        // turn negative and could pass: 18446744073709551615 would become -1. 2147483647 is
        // accepted and 2147483648 is not.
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
        // The target must already be findable by id, so calls are read after the objects they name
        // exist.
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
            // No value and an empty reference both become null, which ReadCallArgument turns back
            // into the default for the method's kind.
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<V, Ref<Object>>)
                return v.Get() ? Json(v.Get()->ContentId()) : Json(nullptr);
            else
                return Json(v);
        },
        a);
}

const char* ArgumentKindText(std::string_view kind) {
    if (kind.empty()) return "no argument";
    if (kind == "bool") return "a bool";
    if (kind == "int") return "an integer";
    if (kind == "float") return "a float";
    if (kind == "string") return "a string";
    if (kind == "object") return "an object";
    return "an argument that cannot be authored";
}

void ReadCall(std::vector<AuthoredCall>& calls, const Json& j, ReadContext& ctx, const RaisedInfo& raised) {
    if (!j.is_object()) return ctx.Error("expected a call {\"target\", \"method\", \"argument\"}");
    // An unknown key does not stop the reading, so further problems in the same call are reported
    // too. The call is dropped just before it would be stored.
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "argument" && it.key() != "forward") {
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
    // Each Push is matched by a Pop before any return, or later problems would be reported under
    // the wrong pointer.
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
    bool forward = false;
    if (auto f = j.find("forward"); f != j.end()) {
        // The mere presence of "argument" conflicts with a true "forward", even when it is null. A
        // false "forward" may stand beside an argument. The type test comes first, as get<bool>
        // throws on other types.
        bool both = f->is_boolean() && f->get<bool>() && j.contains("argument");
        if (!f->is_boolean() || both) {
            ctx.Push("forward");
            ctx.Error(both ? "a call forwards the raised argument or has a constant one, not both" : "expected a bool");
            ctx.Pop();
            return;
        }
        forward = f->get<bool>();
    }
    CallArgument arg;
    auto argument = j.find("argument");
    if (forward) {
        // A forwarded call keeps `arg` without a value, since the argument comes from the event
        // when it is raised.
        if (std::string problem = ForwardProblem(*m, raised); !problem.empty()) {
            ctx.Push("method");
            ctx.Error(problem);
            ctx.Pop();
            return;
        }
    } else if (argument != j.end()) {
        ctx.Push("argument");
        bool read = ReadCallArgument(m->argumentKind, *argument, arg, ctx);
        ctx.Pop();
        if (!read) return;
    } else {
        // A left-out argument equals null: an "int" method gets 0. The result can be ignored
        // because null is always accepted.
        ReadCallArgument(m->argumentKind, Json(nullptr), arg, ctx);
    }
    if (!ok) return;
    calls.push_back({Ref<Object>(obj), name, std::move(arg), m, forward});
}

}  // namespace

// Returns an empty string when the raised argument can be forwarded, else the reason why not.
// Kinds are compared first; object types matter only once the kinds agree.
std::string ForwardProblem(const MethodInfo& m, const RaisedInfo& raised) {
    if (raised.count == 0) return "the event raises no argument to forward";
    if (raised.count > 1)
        return "the event raises " + std::to_string(raised.count) + " arguments and only one can be forwarded";
    // Must come before the comparison below, which cannot take a null kind.
    if (!raised.kind) return "the event's argument cannot be forwarded";
    if (m.argumentKind != raised.kind)
        return "method '" + m.name + "' takes " + ArgumentKindText(m.argumentKind) + " but the event raises " +
               ArgumentKindText(raised.kind);
    // Accepted without a look at type info: a side that states no object type, equal types, and a
    // method taking plain Object.
    if (!m.objectType || !raised.objectType || *m.objectType == *raised.objectType || *m.objectType == typeid(Object))
        return {};
    const TypeInfo* taken = m.objectTypeInfo ? m.objectTypeInfo() : nullptr;
    const TypeInfo* given = raised.objectTypeInfo ? raised.objectTypeInfo() : nullptr;
    // The raised type must be the taken type or derive from it. A method taking a base accepts a
    // derived object, but not the reverse, and missing type info on either side is refused.
    if (taken && given && given->IsA(*taken)) return {};
    return "method '" + m.name + "' takes " + (taken ? "'" + taken->Name() + "'" : std::string("another type")) +
           " but the event raises " + (given ? "'" + given->Name() + "'" : std::string("another type"));
}

void ReadCalls(std::vector<AuthoredCall>& calls, const Json& j, ReadContext& ctx, const RaisedInfo& raised) {
    // Emptied first, so null or a value that is not a list also discards earlier calls.
    calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) return ctx.Error("expected a list of calls");
    for (size_t i = 0; i < j.size(); ++i) {
        // Locates problems by list position: those in the second call are reported under "1".
        ctx.Push(std::to_string(i));
        ReadCall(calls, j[i], ctx, raised);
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
        // Writes "forward" or "argument" but not both, since ReadCall refuses the pair. A call
        // without a value gets neither.
        if (c.forward)
            o["forward"] = true;
        else if (!std::holds_alternative<std::monostate>(c.argument))
            o["argument"] = WriteCallArgument(c.argument);
        out.push_back(std::move(o));
    }
}

void CopyCalls(const std::vector<AuthoredCall>& src, std::vector<AuthoredCall>& dst, CloneContext& ctx) {
    // `src` and `dst` must be different lists, as `dst` is emptied before `src` is read.
    dst.clear();
    for (auto& c : src) {
        AuthoredCall copy = c;
        // The target and an object argument are both mapped, so a copied call can name the copy's
        // own parts. Empty references and the other fields stay as copied.
        if (Object* t = c.target.Get()) copy.target.Reset(ctx.Map(t));
        if (auto* r = std::get_if<Ref<Object>>(&c.argument))
            if (Object* o = r->Get()) copy.argument = Ref<Object>(ctx.Map(o));
        dst.push_back(std::move(copy));
    }
}

}  // namespace engine::detail
