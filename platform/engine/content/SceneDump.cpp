#include "engine/content/SceneDump.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

nlohmann::json Calls(const std::vector<PersistentCall>& calls) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& c : calls) out.push_back({{"target", c.targetPath}, {"method", c.methodName}});
    return out;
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
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : g->components()) {
        if (dynamic_cast<Transform*>(c.get())) continue;
        nlohmann::json j{{"type", c->TypeName()}, {"enabled", c->enabled()}};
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
        }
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
        if (objs.empty() && s->buildIndex() < 0) continue;
        out.push_back({{"scene", s->name()}, {"buildIndex", s->buildIndex()}, {"objects", std::move(objs)}});
    }
    return out;
}

}  // namespace engine
