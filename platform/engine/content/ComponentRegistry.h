/*
 * Maps component type names to factories, field setters, field getters and bound methods, and
 * converts JSON to and from C++ members. A static ComponentRegistrar fills a TypeInfo by passing a
 * TypeBuilder to the type's Reflect; each Field call there selects a FieldTraits reader and, where
 * one exists, a FieldValue dumper by the member's type. Readers write plain values at once but
 * push references and event calls to LoadContext::deferred, keeping raw pointers to the members.
 * The objects being filled must therefore stay at their addresses until the deferred steps have
 * run.
 */
#pragma once
// Every component type registers its name, its content-set fields and its bindable methods once,
// next to its class. The content loader builds scenes and prefabs through this table.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/Binding.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Component;
}
#include "engine/core/Component.h"
namespace engine {
class GameObject;
class Transform;

// Where a value is read from, for error messages, and the work left until every object exists.
struct LoadContext {
    std::string file;
    std::string objectPath;
    // Path of the value within the object, extended while nested values are read, such as
    // waves[1].count.
    std::string field;
    // Finds an object by its path; a null result makes the step that asked fail with a dangling
    // reference or call target.
    std::function<GameObject*(const std::string& path)> resolve;
    // Steps to run once the objects exist. A step returns false and fills error when a path,
    // component or method cannot be found.
    std::vector<std::function<bool(std::string* error)>> deferred;

    // A copy for a deferred step to keep: the pending steps stay behind, or every capture would copy
    // all the earlier ones and loading would grow with the square of the references.
    LoadContext Site() const { return LoadContext{file, objectPath, field, resolve, {}}; }

    // Gives, for example, level.json: object 'Root/Door' field 'speed'.
    std::string Where() const {
        return file + ": object '" + objectPath + "'" + (field.empty() ? "" : " field '" + field + "'");
    }
};

using FieldSetter = std::function<bool(void* obj, const nlohmann::json& v, LoadContext& ctx, std::string* err)>;
// A field's live value as the scene dump shows it.
using FieldGetter = std::function<nlohmann::json(const void* obj)>;

// Has no general definition, so a Field of an unsupported type fails when compiling and not when
// content is loaded.
template <class F, class = void>
struct FieldTraits;
// FieldValue<F>::Dump(const F&) -> json, for the field types the dump can show.
template <class F, class = void>
struct FieldValue;
namespace detail {
// False while FieldValue<F> has no definition, which lets Field leave out the getter instead of
// failing to compile.
template <class F>
concept Dumpable = requires(const F& f) { FieldValue<F>::Dump(f); };
}  // namespace detail

struct TypeInfo {
    std::string name;
    // Empty for abstract types and plain records, so test it before calling.
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldSetter> fields;
    std::map<std::string, MethodInfo> methods;
    // Searched after the type's own maps. Base<B>() copies inherited entries into those maps and
    // adds nothing here.
    std::vector<const TypeInfo*> bases;
    std::map<std::string, FieldGetter> getters;
    // Values the dump shows beyond the content fields (a rigid body's velocity); may be empty.
    std::function<void(const Component& c, nlohmann::json& out)> dump;

    const FieldSetter* FindField(const std::string& f) const;
    const MethodInfo* FindMethod(const std::string& m) const;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();
    TypeInfo& Add(const std::string& name);
    const TypeInfo* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> types_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // `member` may belong to a base class of T (inherited fields).
    template <class F, class B>
    TypeBuilder& Field(const std::string& name, F B::*member) {
        static_assert(std::is_base_of_v<B, T> || std::is_same_v<B, T>);
        // obj is an erased Component* for components and an erased T* for records. A component has
        // to be cast back through Component* first, since its T* and Component* addresses can
        // differ under multiple inheritance.
        info_.fields[name] = [member](void* obj, const nlohmann::json& v, LoadContext& ctx, std::string* err) {
            T* self;
            if constexpr (std::is_base_of_v<Component, T>)
                self = static_cast<T*>(static_cast<Component*>(obj));
            else
                self = static_cast<T*>(obj);
            return FieldTraits<F>::Read(v, static_cast<B*>(self)->*member, ctx, err);
        };
        // A field type without a dumper can still be loaded; it just does not show in the dump.
        if constexpr (detail::Dumpable<F>) {
            info_.getters[name] = [member](const void* obj) {
                const T* self;
                if constexpr (std::is_base_of_v<Component, T>)
                    self = static_cast<const T*>(static_cast<const Component*>(obj));
                else
                    self = static_cast<const T*>(obj);
                return FieldValue<F>::Dump(static_cast<const B*>(self)->*member);
            };
        }
        return *this;
    }
    // Live values for the scene dump that are not content fields.
    TypeBuilder& Dump(std::function<void(const T& self, nlohmann::json& out)> fn) {
        // A type has one dump function: setting it replaces an earlier one, including one taken
        // over from a base.
        info_.dump = [fn = std::move(fn)](const Component& c, nlohmann::json& out) {
            fn(static_cast<const T&>(c), out);
        };
        return *this;
    }
    // Fields and methods of a base class, from the base's own Reflect (no dependence on the
    // order in which registrations run).
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // B's entries are collected in a temporary TypeInfo. They can outlive it because the
        // lambdas hold member pointers or functions, not the builder or the TypeInfo.
        TypeInfo base;
        TypeBuilder<B> b(base);
        B::Reflect(b);
        // emplace keeps entries that are already there, while Field and Method assign, so the
        // derived type's entry wins whether it is registered before or after Base. Between two
        // bases, the first one named wins.
        for (auto& [k, f] : base.fields) info_.fields.emplace(k, f);
        for (auto& [k, m] : base.methods) info_.methods.emplace(k, m);
        for (auto& [k, g] : base.getters) info_.getters.emplace(k, g);
        // A base's dump is taken only when the type has none yet; the two are not chained.
        if (!info_.dump) info_.dump = base.dump;
        return *this;
    }
    // The static_cast relies on the target being a T. ReadPersistentCalls keeps the two matched by
    // looking the method up under the component's own TypeName.
    TypeBuilder& Method(const std::string& name, void (T::*m)()) {
        info_.methods[name] = MethodInfo{name, ArgKind::None, [m](Component* c, const BindArg&) {
                                             (static_cast<T*>(c)->*m)();
                                         }};
        return *this;
    }
    // An argument of another kind arrives as 0 and is not converted: a float 2.7 gives 0, not 2.
    TypeBuilder& Method(const std::string& name, void (T::*m)(int)) {
        info_.methods[name] = MethodInfo{name, ArgKind::Int, [m](Component* c, const BindArg& a) {
                                             (static_cast<T*>(c)->*m)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
                                         }};
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)(float)) {
        info_.methods[name] = MethodInfo{name, ArgKind::Float, [m](Component* c, const BindArg& a) {
                                             // An int is accepted as well, so an event passing 3
                                             // reaches the method as 3.0f; a bool or a string
                                             // gives 0.
                                             float f = std::holds_alternative<float>(a) ? std::get<float>(a)
                                                       : std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a))
                                                                                        : 0.0f;
                                             (static_cast<T*>(c)->*m)(f);
                                         }};
        return *this;
    }
    // Only a bool true counts: an int 1 arrives as false.
    TypeBuilder& Method(const std::string& name, void (T::*m)(bool)) {
        info_.methods[name] = MethodInfo{name, ArgKind::Bool, [m](Component* c, const BindArg& a) {
                                             (static_cast<T*>(c)->*m)(std::holds_alternative<bool>(a) && std::get<bool>(a));
                                         }};
        return *this;
    }
    // Other kinds arrive as an empty string; numbers are not formatted.
    TypeBuilder& Method(const std::string& name, void (T::*m)(std::string)) {
        info_.methods[name] = MethodInfo{name, ArgKind::String, [m](Component* c, const BindArg& a) {
                                             (static_cast<T*>(c)->*m)(std::holds_alternative<std::string>(a)
                                                                          ? std::get<std::string>(a)
                                                                          : std::string());
                                         }};
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)(const std::string&)) {
        info_.methods[name] = MethodInfo{name, ArgKind::String, [m](Component* c, const BindArg& a) {
                                             (static_cast<T*>(c)->*m)(std::holds_alternative<std::string>(a)
                                                                          ? std::get<std::string>(a)
                                                                          : std::string());
                                         }};
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
struct ComponentRegistrar {
    // For types registered by the macro this runs during static initialisation, so T::Reflect must
    // not count on other types being registered already.
    explicit ComponentRegistrar(const char* name, bool abstract = false) {
        TypeInfo& info = ComponentRegistry::Instance().Add(name);
        // The compile-time test is needed because new T() does not compile for an abstract class.
        // The flag withholds the factory at run time from a class that could be built.
        if constexpr (!std::is_abstract_v<T>) {
            if (!abstract) info.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
};

// Inside a component class: its registered name and its reflection hook.
#define ENGINE_COMPONENT(T)                                                 \
public:                                                                     \
    static const char* StaticTypeName() { return #T; }                      \
    const char* TypeName() const override { return #T; }                    \
    static void Reflect(::engine::TypeBuilder<T>& t);                       \
                                                                            \
private:

// In the component's .cpp file.
#define ENGINE_REGISTER_COMPONENT(T) \
    static ::engine::ComponentRegistrar<T> g_registrar_##T(#T)

// ---------------------------------------------------------------- field readers

namespace detail {
bool Fail(std::string* err, const LoadContext& ctx, const std::string& what);
bool ReadFloats(const nlohmann::json& v, float* out, int n, const LoadContext& ctx, std::string* err);
// A number that the field's type holds exactly as written (integers) or within its range (floats);
// anything else is a bad value, never a silent wrap or infinity.
bool ReadInt(const nlohmann::json& v, int* out, const LoadContext& ctx, std::string* err);
bool ReadFloat(const nlohmann::json& v, float* out, const LoadContext& ctx, std::string* err);
// A record is recognised by a static Reflect that accepts TypeBuilder<T>&, which has to be
// accessible from here.
template <class T>
concept HasRecordReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };
}  // namespace detail

template <>
struct FieldTraits<int> {
    static bool Read(const nlohmann::json& v, int& out, LoadContext& ctx, std::string* err) {
        // Content may write true or false for an int field; they become 1 and 0.
        if (v.is_boolean()) {
            out = v.get<bool>() ? 1 : 0;
            return true;
        }
        return detail::ReadInt(v, &out, ctx, err);
    }
};
template <>
struct FieldTraits<float> {
    static bool Read(const nlohmann::json& v, float& out, LoadContext& ctx, std::string* err) {
        return detail::ReadFloat(v, &out, ctx, err);
    }
};
template <>
struct FieldTraits<bool> {
    static bool Read(const nlohmann::json& v, bool& out, LoadContext& ctx, std::string* err) {
        if (!v.is_boolean()) return detail::Fail(err, ctx, "expected true or false");
        out = v.get<bool>();
        return true;
    }
};
template <>
struct FieldTraits<std::string> {
    static bool Read(const nlohmann::json& v, std::string& out, LoadContext& ctx, std::string* err) {
        if (!v.is_string()) return detail::Fail(err, ctx, "expected a string");
        out = v.get<std::string>();
        return true;
    }
};
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const nlohmann::json& v, E& out, LoadContext& ctx, std::string* err) {
        // Enums are written as numbers. A value that fits an int is accepted without a check
        // against the enumerators.
        int i = 0;
        if (!detail::ReadInt(v, &i, ctx, err)) return false;
        out = static_cast<E>(i);
        return true;
    }
};
template <>
struct FieldTraits<Vector2> {
    static bool Read(const nlohmann::json& v, Vector2& out, LoadContext& ctx, std::string* err) {
        // Fills x and y through one pointer, so they must stay adjacent floats in that order;
        // Vector3 needs the same of x, y and z.
        return detail::ReadFloats(v, &out.x, 2, ctx, err);
    }
};
template <>
struct FieldTraits<Vector3> {
    static bool Read(const nlohmann::json& v, Vector3& out, LoadContext& ctx, std::string* err) {
        return detail::ReadFloats(v, &out.x, 3, ctx, err);
    }
};
template <>
struct FieldTraits<Color> {
    static bool Read(const nlohmann::json& v, Color& out, LoadContext& ctx, std::string* err) {
        // Read into a local first, so a bad value leaves out unchanged. With three numbers the
        // fourth stays 1: [0.5, 0, 0] gives alpha 1.
        float c[4] = {1, 1, 1, 1};
        if (v.is_array() && v.size() == 3) {
            if (!detail::ReadFloats(v, c, 3, ctx, err)) return false;
        } else if (!detail::ReadFloats(v, c, 4, ctx, err)) {
            return false;
        }
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
    static bool Read(const nlohmann::json& v, Quaternion& out, LoadContext& ctx, std::string* err) {
        Vector3 e;
        if (!detail::ReadFloats(v, &e.x, 3, ctx, err)) return false;
        out = Quaternion::Euler(e.x, e.y, e.z);
        return true;
    }
};

template <class U>
struct FieldTraits<Ref<U>> {
    static bool Read(const nlohmann::json& v, Ref<U>& out, LoadContext& ctx, std::string* err) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        if (!v.is_string()) return detail::Fail(err, ctx, "expected an object path or null");
        std::string path = v.get<std::string>();
        LoadContext where = ctx.Site();
        // The target may not have been created yet, so only the slot's address is kept and the
        // lookup waits. The object that owns the slot must not move or be destroyed before then.
        Ref<U>* slot = &out;
        ctx.deferred.push_back([slot, path, where](std::string* e) {
            GameObject* go = where.resolve(path);
            if (!go) return detail::Fail(e, where, "dangling reference '" + path + "'");
            U* target = Pick(go);
            if (!target) return detail::Fail(e, where, "object '" + path + "' has no component of the field's type");
            slot->reset(target);
            return true;
        });
        // True means only that the value had the right form; a wrong path shows up when the step
        // runs.
        return true;
    }
    static U* Pick(GameObject* go);
};

template <class F>
struct FieldTraits<std::vector<F>> {
    static bool Read(const nlohmann::json& v, std::vector<F>& out, LoadContext& ctx, std::string* err) {
        if (!v.is_array()) return detail::Fail(err, ctx, "expected an array");
        out.clear();
        // Sized once before reading, because deferred steps keep the addresses of elements and
        // growing the vector in the loop could move them. Clearing first gives fresh elements, not
        // leftovers.
        out.resize(v.size());
        std::string field = ctx.field;
        for (size_t i = 0; i < v.size(); ++i) {
            // Built from the saved name each time, so indexes do not pile up. On failure the name
            // stays at the bad element, but the error text is already made.
            ctx.field = field + "[" + std::to_string(i) + "]";
            if (!FieldTraits<F>::Read(v[i], out[i], ctx, err)) return false;
        }
        ctx.field = field;
        return true;
    }
};

template <class... Args>
struct FieldTraits<PersistentEvent<Args...>> {
    static bool Read(const nlohmann::json& v, PersistentEvent<Args...>& out, LoadContext& ctx, std::string* err);
};

// Plain records with their own Reflect (catalogue entries and the like).
template <class R>
struct FieldTraits<R, std::enable_if_t<detail::HasRecordReflect<R> && !std::is_base_of_v<Object, R>>> {
    static bool Read(const nlohmann::json& v, R& out, LoadContext& ctx, std::string* err) {
        if (!v.is_object()) return detail::Fail(err, ctx, "expected an object");
        // Built once per record type, on first use. The setters do not refer to i or b, so the
        // returned table works without them.
        static TypeInfo info = [] {
            TypeInfo i;
            TypeBuilder<R> b(i);
            R::Reflect(b);
            return i;
        }();
        std::string field = ctx.field;
        // Members whose keys are absent keep the value they had. An unknown key is an error, which
        // catches misspelled names.
        for (auto& [k, val] : v.items()) {
            auto it = info.fields.find(k);
            ctx.field = field + "." + k;
            if (it == info.fields.end()) return detail::Fail(err, ctx, "unknown field");
            if (!it->second(&out, val, ctx, err)) return false;
        }
        ctx.field = field;
        return true;
    }
};

// Reads [{"target": path, "method": name, "arg": constant?}, ...]; each resolved call is
// handed to `add` once every object of the file exists.
bool ReadPersistentCalls(const nlohmann::json& v, LoadContext& ctx, std::string* err, int dynamicArgs,
                         std::function<void(PersistentCall)> add);

template <class... Args>
bool FieldTraits<PersistentEvent<Args...>>::Read(const nlohmann::json& v, PersistentEvent<Args...>& out, LoadContext& ctx,
                                            std::string* err) {
    // The event's address is kept until the deferred steps run. Resolved calls are appended to
    // those it already has.
    PersistentEvent<Args...>* ev = &out;
    // The argument count decides whether a method may go without a constant: 0 for
    // PersistentEvent<>, 1 for PersistentEvent<float>.
    return ReadPersistentCalls(v, ctx, err, static_cast<int>(sizeof...(Args)),
                               [ev](PersistentCall c) { ev->AddPersistent(std::move(c)); });
}

// ---------------------------------------------------------------- field values for the dump

template <class F>
struct FieldValue<F, std::enable_if_t<std::is_arithmetic_v<F>>> {
    static nlohmann::json Dump(const F& v) { return v; }
};
template <>
struct FieldValue<std::string> {
    static nlohmann::json Dump(const std::string& v) { return v; }
};
template <class E>
struct FieldValue<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Shown as a number, the form the reader takes.
    static nlohmann::json Dump(const E& v) { return static_cast<long long>(v); }
};
template <>
struct FieldValue<Vector2> {
    static nlohmann::json Dump(const Vector2& v) { return {v.x, v.y}; }
};
template <>
struct FieldValue<Vector3> {
    static nlohmann::json Dump(const Vector3& v) { return {v.x, v.y, v.z}; }
};
template <>
struct FieldValue<Color> {
    static nlohmann::json Dump(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};
// As content writes it: Euler angles in degrees.
template <>
struct FieldValue<Quaternion> {
    // The angles are worked out from the rotation, so they can differ from the ones written in
    // content and still mean the same turn.
    static nlohmann::json Dump(const Quaternion& q) { return FieldValue<Vector3>::Dump(q.eulerAngles()); }
};
// The target's object path; null for none or a destroyed target.
template <class U>
struct FieldValue<Ref<U>> {
    static nlohmann::json Dump(const Ref<U>& r);
};
template <class F>
struct FieldValue<std::vector<F>, std::enable_if_t<detail::Dumpable<F>>> {
    static nlohmann::json Dump(const std::vector<F>& v) {
        // Started as an array so that an empty vector shows as [] and not as null.
        nlohmann::json out = nlohmann::json::array();
        for (const F& f : v) out.push_back(FieldValue<F>::Dump(f));
        return out;
    }
};
template <class... Args>
struct FieldValue<PersistentEvent<Args...>> {
    static nlohmann::json Dump(const PersistentEvent<Args...>& e) {
        nlohmann::json out = nlohmann::json::array();
        // Uses the path and name stored when the call was resolved, not the target's present path.
        // Constants and run-time listeners are not shown.
        for (const auto& c : e.persistent()) out.push_back({{"target", c.targetPath}, {"method", c.methodName}});
        return out;
    }
};
template <class R>
struct FieldValue<R, std::enable_if_t<detail::HasRecordReflect<R> && !std::is_base_of_v<Object, R>>> {
    static nlohmann::json Dump(const R& r) {
        // A table apart from the reader's, also built once. Fields whose type has no dumper are
        // missing from its getters.
        static TypeInfo info = [] {
            TypeInfo i;
            TypeBuilder<R> b(i);
            R::Reflect(b);
            return i;
        }();
        nlohmann::json out = nlohmann::json::object();
        for (auto& [k, g] : info.getters) out[k] = g(&r);
        return out;
    }
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class U>
U* FieldTraits<Ref<U>>::Pick(GameObject* go) {
    // A field of type Object or GameObject gets the object itself. Other types get a component
    // found on it, or null, which Read reports as an error.
    if constexpr (std::is_same_v<U, GameObject>)
        return go;
    else if constexpr (std::is_same_v<U, Object>)
        return go;
    else
        return go->GetComponent<U>();
}
}  // namespace engine

namespace engine {
template <class U>
nlohmann::json FieldValue<Ref<U>>::Dump(const Ref<U>& r) {
    U* target = r.get();
    if (!target) return nullptr;
    if constexpr (std::is_base_of_v<GameObject, U>) {
        return target->Path();
    } else if constexpr (std::is_base_of_v<Component, U>) {
        // A component shows as its object's path, the form Read accepts, so the dump does not tell
        // which component it was.
        return target->gameObject() ? nlohmann::json(target->gameObject()->Path()) : nlohmann::json(nullptr);
    } else {
        // For a general type such as Object the kind is known only at run time, hence the dynamic
        // casts; a target that is neither shows as null.
        if (auto* g = dynamic_cast<GameObject*>(target)) return g->Path();
        if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject() ? c->gameObject()->Path() : "";
        return nullptr;
    }
}
}  // namespace engine
