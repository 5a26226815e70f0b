// AuthoredEvent<Args...>: an event list authored in content (target, registered method, optional constant
// argument) plus listeners added by code. Invoke runs the authored calls, then the listeners.
#pragma once

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

// One authored call: a method registered on the target's type, with its constant argument.
struct AuthoredCall {
    Ref<Object> target;
    std::string method;
    CallArgument argument;
    const MethodInfo* resolved = nullptr;  // looked up against the target's type when the call is set
};

template <class... Args>
class AuthoredEvent {
public:
    AuthoredEvent() = default;
    AuthoredEvent(const AuthoredEvent&) = delete;
    AuthoredEvent& operator=(const AuthoredEvent&) = delete;

    // Adds an authored call from code; false (and nothing added) when the target's type has no such method.
    bool AddCall(Object* target, std::string method, CallArgument argument = {}) {
        const MethodInfo* m = Resolve(target, method);
        if (!m) return false;
        calls_.push_back({Ref<Object>(target), std::move(method), std::move(argument), m});
        return true;
    }
    const std::vector<AuthoredCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    EventToken AddListener(typename Event<Args...>::Handler fn) { return listeners_.Add(std::move(fn)); }
    EventToken AddListener(const Object* owner, typename Event<Args...>::Handler fn) {
        return listeners_.Add(owner, std::move(fn));
    }
    template <class C>
    void AddListener(C* obj, void (C::*member)(Args...)) {
        listeners_.Add(obj, member);
    }
    void RemoveListener(EventToken token) { listeners_.Remove(token); }
    template <class C>
    void RemoveListener(C* obj, void (C::*member)(Args...)) {
        listeners_.Remove(obj, member);
    }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Count(); }

    // Authored calls in list order (a destroyed target is skipped), then the code listeners.
    void Invoke(Args... args) {
        if (!calls_.empty()) {
            // A called method may edit the list; run the list as it was when the raise began.
            auto calls = calls_;
            for (auto& c : calls) {
                Object* t = c.target.Get();
                if (t && c.resolved) c.resolved->call(t, c.argument);
            }
        }
        listeners_.Invoke(args...);
    }

    static const MethodInfo* Resolve(const Object* target, std::string_view method) {
        if (!target) return nullptr;
        const TypeInfo* type = TypeRegistry::Of(*target);
        return type ? type->FindMethod(method) : nullptr;
    }

private:
    template <class M, class>
    friend struct FieldCodec;
    std::vector<AuthoredCall> calls_;
    Event<Args...> listeners_;
};

namespace detail {
// Reads the constant argument of an authored call for a method taking `kind`; false after reporting.
inline bool ReadCallArgument(const std::string& kind, const Json& j, CallArgument& out, ReadContext& ctx) {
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

inline Json WriteCallArgument(const CallArgument& a) {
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
}  // namespace detail

// Authored as [{"target": "id", "method": "Play", "argument": 3}, ...].
template <class... Args>
struct FieldCodec<AuthoredEvent<Args...>> {
    using E = AuthoredEvent<Args...>;
    static const char* Kind() { return "event"; }

    static void Copy(const E& s, E& d, CloneContext& ctx) {
        d.calls_.clear();
        for (auto& c : s.calls_) {
            AuthoredCall copy = c;
            if (Object* t = c.target.Get()) copy.target.Reset(ctx.Map(t));
            if (auto* r = std::get_if<Ref<Object>>(&c.argument))
                if (Object* o = r->Get()) copy.argument = Ref<Object>(ctx.Map(o));
            d.calls_.push_back(std::move(copy));
        }
    }

    static void Read(E& d, const Json& j, ReadContext& ctx) {
        d.calls_.clear();
        if (j.is_null()) return;
        if (!j.is_array()) return ctx.Error("expected a list of calls");
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.Push(std::to_string(i));
            ReadCall(d, j[i], ctx);
            ctx.Pop();
        }
    }

    static Json Write(const E& e) {
        Json a = Json::array();
        for (auto& c : e.calls_) {
            Json o = Json::object();
            Object* t = c.target.Get();
            o["target"] = t ? Json(t->ContentId()) : Json(nullptr);
            o["method"] = c.method;
            if (!std::holds_alternative<std::monostate>(c.argument))
                o["argument"] = detail::WriteCallArgument(c.argument);
            a.push_back(std::move(o));
        }
        return a;
    }

private:
    static void ReadCall(E& d, const Json& j, ReadContext& ctx) {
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
            bool read = detail::ReadCallArgument(m->argumentKind, *argument, arg, ctx);
            ctx.Pop();
            if (!read) return;
        } else {
            detail::ReadCallArgument(m->argumentKind, Json(nullptr), arg, ctx);
        }
        if (!ok) return;
        d.calls_.push_back({Ref<Object>(obj), name, std::move(arg), m});
    }
};

}  // namespace engine
