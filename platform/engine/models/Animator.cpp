/*
 * Loads animation events and parameters from JSON and runs an animator's clock. Content passes
 * through the two Read functions, and Awake then turns the declared parameters into the maps that
 * the setters and getters share. Each Update hands the frame time to Evaluate, which moves
 * normalizedTime_, sends the events passed on the way through FireEvent, and last calls
 * OnAnimatorIK on the object's other components, which may write goals back into ik_. Handlers run
 * in the middle of Evaluate and may change or destroy what it works on, so it iterates over
 * handles and checks itself after each event.
 */
#include "engine/models/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/math/Mathf.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Searches every registered type, not one object, so a hit shows that the name exists somewhere.
// Whether the animator's own object has a receiver is found out in FireEvent.
bool AnyTypeHasMethod(const std::string& method) {
    const ComponentRegistry& r = ComponentRegistry::Instance();
    for (const std::string& n : r.Names())
        if (const TypeInfo* t = r.Find(n); t && t->FindMethod(method)) return true;
    return false;
}

// The order of tests matters: is_number() is also true for integers, so they are handled first. 3
// becomes an int, 3.0 a float, and 3000000000 is refused rather than narrowed or turned into a
// float. On failure *out is left as it was.
bool ReadArg(const nlohmann::json& a, BindArg* out) {
    if (a.is_boolean())
        *out = a.get<bool>();
    else if (a.is_number_integer() && a >= std::numeric_limits<int>::min() && a <= std::numeric_limits<int>::max())
        *out = a.get<int>();
    else if (a.is_number_integer())
        return false;
    else if (a.is_number() && std::isfinite(a.get<double>()) &&
             std::fabs(a.get<double>()) <= std::numeric_limits<float>::max())
        *out = a.get<float>();
    else if (a.is_number())
        return false;
    else if (a.is_string())
        *out = a.get<std::string>();
    else
        return false;
    return true;
}

// Keeps an enum value cast from an out-of-range int inside the four-entry ik_ array: 7 lands on 3,
// -1 on 0.
size_t GoalIndex(AvatarIKGoal g) { return static_cast<size_t>(std::clamp(static_cast<int>(g), 0, 3)); }

}  // namespace

// Fills out step by step, so after a false return it may be partly written and must not be used.
bool FieldTraits<AnimationEvent>::Read(const nlohmann::json& v, AnimationEvent& out, LoadContext& ctx,
                                       std::string* err) {
    if (!v.is_object() || !v.contains("time") || !v["time"].is_number() || !v.contains("method") ||
        !v["method"].is_string())
        return detail::Fail(err, ctx, "an animation event needs \"time\" (normalized) and \"method\"");
    // Refusing unknown keys makes a misspelling such as "args" a load error instead of an event
    // that silently fires without its argument.
    for (auto& [k, val] : v.items()) {
        (void)val;
        if (k != "time" && k != "method" && k != "arg")
            return detail::Fail(err, ctx, "unknown animation event field '" + k + "'");
    }
    if (!detail::ReadFloat(v["time"], &out.time, ctx, err)) return false;
    out.method = v["method"].get<std::string>();
    if (!AnyTypeHasMethod(out.method))
        return detail::Fail(err, ctx, "no component type has a bindable method '" + out.method + "'");
    // Clears an argument that out may hold from earlier, so a missing "arg" means no argument.
    out.arg = std::monostate{};
    if (v.contains("arg") && !ReadArg(v["arg"], &out.arg))
        return detail::Fail(err, ctx, "the argument of '" + out.method + "' must be a number, text or bool");
    return true;
}

bool FieldTraits<AnimatorParameter>::Read(const nlohmann::json& v, AnimatorParameter& out, LoadContext& ctx,
                                          std::string* err) {
    if (!v.is_object() || !v.contains("name") || !v["name"].is_string())
        return detail::Fail(err, ctx, "a parameter needs a \"name\"");
    out.name = v["name"].get<std::string>();
    const std::string type = v.value("type", std::string("Float"));
    // A missing "value" and an explicit null are treated alike: both give the zero or false
    // default of the type.
    const nlohmann::json value = v.contains("value") ? v["value"] : nlohmann::json();
    if (type == "Float") {
        out.type = AnimatorControllerParameterType::Float;
        if (!value.is_null() && !value.is_number()) return detail::Fail(err, ctx, "a Float needs a number");
        out.defaultFloat = 0.0f;
        if (!value.is_null() && !detail::ReadFloat(value, &out.defaultFloat, ctx, err)) return false;
    } else if (type == "Int") {
        out.type = AnimatorControllerParameterType::Int;
        if (!value.is_null() && !value.is_number_integer())
            return detail::Fail(err, ctx, "an Int needs an integer");
        out.defaultInt = 0;
        if (!value.is_null() && !detail::ReadInt(value, &out.defaultInt, ctx, err)) return false;
    } else if (type == "Bool" || type == "Trigger") {
        // Bool and Trigger share defaultBool; the type decides which map Awake puts it in.
        out.type =
            type == "Bool" ? AnimatorControllerParameterType::Bool : AnimatorControllerParameterType::Trigger;
        if (!value.is_null() && !value.is_boolean())
            return detail::Fail(err, ctx, "a " + type + " needs true or false");
        out.defaultBool = !value.is_null() && value.get<bool>();
    } else {
        return detail::Fail(err, ctx, "unknown parameter type '" + type + "' (Float, Int, Bool or Trigger)");
    }
    return true;
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("speed", &Animator::speed)
        .Field("state", &Animator::state)
        .Field("stateLength", &Animator::stateLength)
        .Field("loop", &Animator::loop)
        .Field("layerCount", &Animator::layerCount)
        .Field("ikPass", &Animator::ikPass)
        .Field("parameters", &Animator::parameters)
        .Field("events", &Animator::events)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
}
ENGINE_REGISTER_COMPONENT(Animator);

// try_emplace keeps an entry that is already there. A value set before Awake therefore survives
// the declared default, and of two declarations with the same name and type the first wins.
void Animator::Awake() {
    for (const AnimatorParameter& p : parameters) {
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                floats_.try_emplace(p.name, p.defaultFloat);
                break;
            case AnimatorControllerParameterType::Int:
                ints_.try_emplace(p.name, p.defaultInt);
                break;
            case AnimatorControllerParameterType::Bool:
                bools_.try_emplace(p.name, p.defaultBool);
                break;
            case AnimatorControllerParameterType::Trigger:
                triggers_.try_emplace(p.name, p.defaultBool);
                break;
        }
    }
}

void Animator::SetFloat(const std::string& name, float value) { floats_[name] = value; }
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetInteger(const std::string& name, int value) { ints_[name] = value; }
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
// A name already known as a trigger is written there. Creating a bool of the same name instead
// would hide the trigger from GetBool, which looks in bools_ first.
void Animator::SetBool(const std::string& name, bool value) {
    if (auto it = triggers_.find(name); it != triggers_.end()) {
        it->second = value;
        return;
    }
    bools_[name] = value;
}
bool Animator::GetBool(const std::string& name) const {
    if (auto it = bools_.find(name); it != bools_.end()) return it->second;
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}
void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_[name] = false; }
bool Animator::HasParameter(const std::string& name) const {
    return floats_.count(name) || ints_.count(name) || bools_.count(name) || triggers_.count(name);
}

// Layer 0 is fixed at weight 1, so setting it is ignored, as is a layer outside layerCount.
// Storage grows on the first accepted call, with the layers not yet set at 0. The weight is stored
// unclamped.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= layerCount) return;
    if (layerWeights_.size() < static_cast<size_t>(layerCount))
        layerWeights_.resize(static_cast<size_t>(layerCount), 0.0f);
    layerWeights_[static_cast<size_t>(layer)] = weight;
}
float Animator::GetLayerWeight(int layer) const {
    if (layer == 0) return 1.0f;
    // Checks the stored size rather than layerCount, because the vector stays empty until a weight
    // is set; until then upper layers read 0.
    if (layer < 0 || static_cast<size_t>(layer) >= layerWeights_.size()) return 0.0f;
    return layerWeights_[static_cast<size_t>(layer)];
}

// Changes just the name and the position; stateLength, loop and events stay as they are. No event
// fires here, but one placed exactly at the start position is due in the next Evaluate that moves
// forward.
void Animator::Play(const std::string& stateName, int /*layer*/, float normalizedTime) {
    state = stateName;
    normalizedTime_ = std::max(0.0f, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    AnimatorStateInfo info;
    info.name = state;
    info.normalizedTime = normalizedTime_;
    info.length = stateLength;
    info.speed = speed;
    info.loop = loop;
    return info;
}

// Goals and weights are stored separately and are not cleared between passes, so a component that
// stops setting a goal leaves its last values in force until something overwrites them.
void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    ik_[GoalIndex(goal)].position = position;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    ik_[GoalIndex(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    ik_[GoalIndex(goal)].rotation = rotation;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    ik_[GoalIndex(goal)].rotationWeight = Mathf::Clamp01(weight);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return ik_[GoalIndex(goal)].position; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[GoalIndex(goal)].positionWeight; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return ik_[GoalIndex(goal)].rotation; }
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[GoalIndex(goal)].rotationWeight; }
void Animator::SetLookAtPosition(Vector3 position) { lookAt_ = position; }
void Animator::SetLookAtWeight(float weight) { lookAtWeight_ = Mathf::Clamp01(weight); }

void Animator::Update() { Evaluate(Time::deltaTime); }

void Animator::FireEvent(const AnimationEvent& e) {
    bool received = false;
    // Every component of the object with the method gets the event, as a message would reach them.
    const auto& comps = gameObject()->components();
    // Handles are copied first because a called method may add, remove or destroy components,
    // which would upset a loop over the live list. A component destroyed by an earlier receiver
    // then reads as null and is skipped. Disabled components are not filtered out.
    std::vector<Ref<Component>> targets;
    for (const auto& c : comps) targets.emplace_back(c.get());
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        if (!c) continue;
        const TypeInfo* t = ComponentRegistry::Instance().Find(c->TypeName());
        const MethodInfo* m = t ? t->FindMethod(e.method) : nullptr;
        if (!m) continue;
        // Set before the call, so what happens inside the method has no bearing on the
        // missing-receiver error below.
        received = true;
        CallGuarded(gameObject(), "animation event '" + e.method + "'", [&] { m->call(c, e.arg); });
    }
    if (!received)
        Debug::LogError("Animator on '" + gameObject()->Path() + "': animation event '" + e.method +
                        "' has no receiver on the object");
}

void Animator::Evaluate(float dt) {
    // A zero or negative length counts as one second, which keeps the division below defined.
    const float length = stateLength > 0.0f ? stateLength : 1.0f;
    const float from = normalizedTime_;
    float to = from + dt * speed / length;
    // Without looping the time holds at 1. The lower bound below applies to looping states too, so
    // a negative speed runs back to 0 and stays there. When looping, 0.5 seconds at speed 1 over
    // length 2 moves 0.9 to 1.15.
    if (!loop) to = std::min(to, 1.0f);
    to = std::max(to, 0.0f);
    // Stored before the events fire, so a handler that calls Play keeps the position it chose.
    normalizedTime_ = to;
    // Standing still or running backwards fires no events, but the IK pass below still takes
    // place.
    if (to > from) {
        // Each event fires once per pass of the state through its time, in time order.
        std::vector<std::pair<float, const AnimationEvent*>> due;
        const float firstCycle = std::floor(from);
        for (const AnimationEvent& e : events) {
            if (!loop) {
                // The window includes from and excludes to, so an event on a frame boundary is not
                // fired twice. Since to is capped at 1, an event at 1 would never fall inside it;
                // atEnd lets it fire on the frame that arrives there, and from < 1 stops it
                // repeating while the state is held.
                const bool atEnd = to >= 1.0f && e.time >= 1.0f;
                if ((e.time >= from && e.time < to) || (atEnd && from < 1.0f)) due.emplace_back(e.time, &e);
                continue;
            }
            // Tries the event in each cycle the step touches. Going from 0.9 to 1.15, an event at
            // 0.95 is due in cycle 0 and one at 0.1 in cycle 1, as 1.1. A long step can make the
            // same event due several times.
            for (float k = firstCycle; k + e.time < to; k += 1.0f)
                if (k + e.time >= from) due.emplace_back(k + e.time, &e);
        }
        // The list was gathered event by event, so it must be sorted by time; the stable sort
        // keeps events with equal times in their content order.
        std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
        // A handler may destroy or disable this animator. The handle is tested before any member
        // is touched, and the return drops the remaining events and this frame's IK pass.
        Ref<Animator> self(this);
        for (auto& [when, e] : due) {
            FireEvent(*e);
            if (!self || !isActiveAndEnabled()) return;
        }
    }
    if (!ikPass) return;
    // Counts passes, not layers: three layers in one frame add one.
    ++ikPasses_;
    // A layerCount of zero or less still gives one call, for layer 0.
    for (int layer = 0; layer < std::max(1, layerCount); ++layer) {
        // Gathered anew for each layer, so components added or removed during one layer's calls
        // are taken into account in the next. Unlike events, this call skips disabled components.
        std::vector<Ref<Component>> targets;
        for (const auto& c : gameObject()->components()) targets.emplace_back(c.get());
        for (const Ref<Component>& r : targets)
            if (Component* c = r.get(); c && c != this && c->isActiveAndEnabled()) CallGuarded(gameObject(), "OnAnimatorIK", [c, layer] { c->OnAnimatorIK(layer); });
    }
}

}  // namespace engine
