/*
 * Builds a JSON snapshot of the loaded scenes. DumpScenes takes each scene's root objects, and
 * DumpObject follows them down through their children, so the output nests as the hierarchy does.
 * Every component entry starts with its type and enabled flag, gains keys for a few known classes,
 * then whatever the component registry can read from it. One pass over the finished tree shortens
 * the floats.
 */
#include "engine/content/SceneDump.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/models/Mesh.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// One entry per persistent call, in list order. Without calls the result is an empty array, so the
// key it is stored under is still there.
nlohmann::json Calls(const std::vector<PersistentCall>& calls) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& c : calls) out.push_back({{"target", c.targetPath}, {"method", c.methodName}});
    return out;
}

// The fields the content sets, as they are now, and what the type adds (a body's velocity).
void DumpFields(const Component& c, nlohmann::json& j) {
    // A type the registry does not know keeps just the keys DumpObject has already set.
    const TypeInfo* type = ComponentRegistry::Instance().Find(c.TypeName());
    if (!type) return;
    nlohmann::json fields = nlohmann::json::object();
    for (auto& [name, get] : type->getters) fields[name] = get(&c);
    if (!fields.empty()) j["fields"] = std::move(fields);
    // Runs last on the component's own entry, so it can add keys beside "fields" or replace
    // earlier ones.
    if (type->dump) type->dump(c, j);
}

// Game values are floats: each prints as the float it is.
void ShortenFloats(nlohmann::json& j) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        float f = static_cast<float>(d);
        // Only a value that survives the trip through float is replaced. 0.1f widened to double is
        // 0.10000000149011612 and passes; the double 0.1 differs from its nearest float and stays
        // as it is.
        if (static_cast<double>(f) == d) j = trace::ShortestFloat(f);
    } else if (j.is_structured()) {
        for (auto& v : j) ShortenFloats(v);
    }
}

nlohmann::json DumpObject(GameObject* g) {
    nlohmann::json o;
    o["name"] = g->name();
    o["path"] = g->Path();
    o["activeSelf"] = g->activeSelf();
    o["activeInHierarchy"] = g->activeInHierarchy();
    o["tag"] = g->tag();
    o["layer"] = g->layer();
    Vector3 p = g->transform()->position();
    o["position"] = {p.x, p.y, p.z};
    Vector3 r = g->transform()->eulerAngles();
    o["rotation"] = {r.x, r.y, r.z};
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : g->components()) {
        // The pose is already written on the object itself, so the transform gets no entry of its
        // own.
        if (dynamic_cast<Transform*>(c.get())) continue;
        nlohmann::json j{{"type", c->TypeName()}, {"enabled", c->enabled()}};
        // The first cast that succeeds decides the keys, so a class derived from another one in
        // this chain has to be tested before its base.
        if (auto* b = dynamic_cast<Button*>(c.get())) {
            j["interactable"] = b->interactable;
            j["onClick"] = Calls(b->onClick.persistent());
            j["listeners"] = b->onClick.listenerCount();
        } else if (auto* s = dynamic_cast<Slider*>(c.get())) {
            j["value"] = s->value();
            j["onValueChanged"] = Calls(s->onValueChanged.persistent());
        } else if (auto* t = dynamic_cast<Text*>(c.get())) {
            j["text"] = t->text;
        } else if (auto* i = dynamic_cast<Image*>(c.get())) {
            j["fillAmount"] = i->fillAmount;
            j["sprite"] = i->sprite;
        } else if (auto* tg = dynamic_cast<Toggle*>(c.get())) {
            j["isOn"] = tg->isOn();
        } else if (auto* mf = dynamic_cast<MeshFilter*>(c.get())) {
            const Mesh* mesh = mf->mesh();
            j["vertexCount"] = mesh ? mesh->vertexCount() : 0;
            j["triangleCount"] = mesh ? mesh->triangleCount() : 0;
        }
        DumpFields(*c, j);
        comps.push_back(std::move(j));
    }
    o["components"] = std::move(comps);
    nlohmann::json children = nlohmann::json::array();
    for (GameObject* c : g->ChildObjects()) children.push_back(DumpObject(c));
    o["children"] = std::move(children);
    return o;
}

}  // namespace

nlohmann::json DumpScenes() {
    nlohmann::json out = nlohmann::json::array();
    for (Scene* s : Engine::Current().loadedScenes()) {
        nlohmann::json objs = nlohmann::json::array();
        for (GameObject* r : s->GetRootGameObjects()) objs.push_back(DumpObject(r));
        // A scene without root objects is left out only if its build index is negative; with index
        // 0 or above it appears with an empty "objects" array.
        if (objs.empty() && s->buildIndex() < 0) continue;
        out.push_back({{"scene", s->name()}, {"buildIndex", s->buildIndex()}, {"objects", std::move(objs)}});
    }
    ShortenFloats(out);
    return out;
}

}  // namespace engine
