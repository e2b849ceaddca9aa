/*
 * Looks up registered component types with their fields and methods, reads JSON numbers under
 * range checks, and turns call lists from content into bound calls. Lookups hand out pointers into
 * the registry, which stay valid because each TypeInfo sits behind its own unique_ptr. A call list
 * is read in two stages: the shape of each entry is checked at once, while target and method are
 * looked up in a step pushed to ctx.deferred, to be run after the objects exist.
 */
#include "engine/content/ComponentRegistry.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// The type's own entry wins over an inherited one; the bases are then searched depth first, in
// list order. Null means the name is unknown.
const FieldSetter* TypeInfo::FindField(const std::string& f) const {
    if (auto it = fields.find(f); it != fields.end()) return &it->second;
    for (const TypeInfo* b : bases)
        if (auto* s = b->FindField(f)) return s;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& m) const {
    if (auto it = methods.find(m); it != methods.end()) return &it->second;
    for (const TypeInfo* b : bases)
        if (auto* s = b->FindMethod(m)) return s;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, because the registrars are static objects in separate source files and
    // their construction order across files is not fixed.
    static ComponentRegistry r;
    return r;
}

TypeInfo& ComponentRegistry::Add(const std::string& name) {
    auto& slot = types_[name];
    // A second Add with the same name returns the same TypeInfo, so pointers handed out earlier
    // stay good and new entries join the old ones.
    if (!slot) slot = std::make_unique<TypeInfo>();
    slot->name = name;
    return *slot;
}

const TypeInfo* ComponentRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, t] : types_) out.push_back(n);
    return out;
}

void PersistentCall::Invoke(const BindArg& dynamic) const {
    Component* c = target.get();
    if (!c || !method) return;
    // A constant set in content beats the event's own argument: with constant 3, an event passing
    // 7 still calls the method with 3.
    method->call(c, constant ? *constant : dynamic);
}

namespace detail {
bool Fail(std::string* err, const LoadContext& ctx, const std::string& what) {
    if (err) *err = ctx.Where() + ": " + what;
    return false;
}

bool ReadInt(const nlohmann::json& v, int* out, const LoadContext& ctx, std::string* err) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Unsigned is tested first, since is_number_integer() is true for unsigned values too and a
    // huge one would wrap when read as int64. So 2147483648 is refused here, -2147483649 by the
    // next branch, and 3.0 as no integer at all.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax))
            return Fail(err, ctx, "integer " + v.dump() + " out of range");
    } else if (v.is_number_integer()) {
        if (v.get<std::int64_t>() < kMin || v.get<std::int64_t>() > kMax)
            return Fail(err, ctx, "integer " + v.dump() + " out of range");
    } else {
        return Fail(err, ctx, "expected an integer");
    }
    *out = static_cast<int>(v.get<std::int64_t>());
    return true;
}

bool ReadFloat(const nlohmann::json& v, float* out, const LoadContext& ctx, std::string* err) {
    if (!v.is_number()) return Fail(err, ctx, "expected a number");
    const double d = v.get<double>();
    // Checked as a double before narrowing: 1e39 is finite there but lies beyond the largest
    // float, about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return Fail(err, ctx, "number " + v.dump() + " out of range for a float");
    *out = static_cast<float>(d);
    return true;
}

bool ReadFloats(const nlohmann::json& v, float* out, int n, const LoadContext& ctx, std::string* err) {
    if (!v.is_array() || static_cast<int>(v.size()) != n)
        return Fail(err, ctx, "expected an array of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        const auto& e = v[static_cast<size_t>(i)];
        if (!e.is_number()) return Fail(err, ctx, "expected numbers");
        if (!ReadFloat(e, &out[i], ctx, err)) return false;
    }
    return true;
}
}  // namespace detail

namespace {
// Converts an "arg" to the kind the method declares. The readers get no error slot, as the caller
// words its own message. The number 2 for a Float method becomes 2.0f, but true for an Int method
// is refused.
bool ReadConstant(const nlohmann::json& a, ArgKind kind, BindArg* out) {
    switch (kind) {
        case ArgKind::Int: {
            int i = 0;
            if (!detail::ReadInt(a, &i, LoadContext{}, nullptr)) return false;
            *out = i;
            return true;
        }
        case ArgKind::Float: {
            float f = 0;
            if (!detail::ReadFloat(a, &f, LoadContext{}, nullptr)) return false;
            *out = f;
            return true;
        }
        case ArgKind::String:
            if (!a.is_string()) return false;
            *out = a.get<std::string>();
            return true;
        case ArgKind::Bool:
            if (!a.is_boolean()) return false;
            *out = a.get<bool>();
            return true;
        case ArgKind::None: return false;
    }
    return false;
}
}  // namespace

bool ReadPersistentCalls(const nlohmann::json& v, LoadContext& ctx, std::string* err, int dynamicArgs,
                         std::function<void(PersistentCall)> add) {
    if (!v.is_array()) return detail::Fail(err, ctx, "expected an array of calls");
    for (size_t i = 0; i < v.size(); ++i) {
        const auto& c = v[i];
        // Each step keeps its own copy of the place with the entry's index in the field name, such
        // as onClick[1], so a late error still points at the right entry.
        LoadContext where = ctx.Site();
        where.field = ctx.field + "[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("target") || !c["target"].is_string() || !c.contains("method") ||
            !c["method"].is_string())
            return detail::Fail(err, where, "a call needs \"target\" (object path) and \"method\"");
        std::string path = c["target"].get<std::string>();
        std::string method = c["method"].get<std::string>();
        if (c.contains("component") && !c["component"].is_string())
            return detail::Fail(err, where, "\"component\" must be a type name");
        std::string component = c.value("component", "");
        nlohmann::json arg = c.contains("arg") ? c["arg"] : nlohmann::json();
        ctx.deferred.push_back([=](std::string* e) {
            GameObject* go = where.resolve(path);
            if (!go) return detail::Fail(e, where, "dangling call target '" + path + "'");
            for (auto& comp : go->components()) {
                if (!component.empty() && component != comp->TypeName()) continue;
                const TypeInfo* t = ComponentRegistry::Instance().Find(comp->TypeName());
                const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
                // Without a "component" name, the first component that has the method wins.
                if (!m) continue;
                PersistentCall call;
                call.target.reset(comp.get());
                call.method = m;
                call.targetPath = path;
                call.methodName = method;
                // A null "arg" counts as none given.
                if (!arg.is_null()) {
                    BindArg b;
                    if (!ReadConstant(arg, m->arg, &b))
                        return detail::Fail(e, where, "argument of '" + method + "' has the wrong type");
                    call.constant = b;
                } else if (m->arg != ArgKind::None && dynamicArgs == 0) {
                    // Reached only when the event passes nothing, so the method would have no
                    // value to take. With dynamicArgs 1 the event's own value is used instead.
                    return detail::Fail(e, where, "method '" + method + "' needs an \"arg\"");
                }
                add(std::move(call));
                return true;
            }
            return detail::Fail(e, where,
                                "no component on '" + path + "' has a bindable method '" + method + "'");
        });
    }
    return true;
}

}  // namespace engine
