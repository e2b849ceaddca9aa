#include "engine/ui/HitTest.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// A group that takes no touches, or is not drawn, hides itself and everything under it.
bool PassesTouches(const GameObject* g) {
    for (auto* cg : g->GetComponents<CanvasGroup>())
        if (cg->isActiveAndEnabled() && (!cg->blocksRaycasts || cg->alpha <= 0.0f)) return true;
    return false;
}

bool IsTarget(const GameObject* g, Vector2 p) {
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt || !rt->ScreenRect().Contains(p)) return false;
    bool hasGraphic = false;
    for (auto* gr : g->GetComponents<Graphic>()) {
        hasGraphic = true;
        if (gr->enabled() && gr->raycastTarget) return true;
    }
    if (hasGraphic) return false;
    for (auto* s : g->GetComponents<Selectable>())
        if (s->enabled()) return true;
    return false;
}

// Children are drawn after their parent and later siblings after earlier ones: the last drawn wins.
GameObject* TopmostIn(GameObject* g, Vector2 p) {
    if (!g->activeSelf() || PassesTouches(g)) return nullptr;
    std::vector<GameObject*> children = g->ChildObjects();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = TopmostIn(*it, p)) return hit;
    return IsTarget(g, p) ? g : nullptr;
}

void CollectCanvases(GameObject* g, std::vector<std::pair<Canvas*, GameObject*>>& out) {
    if (!g->activeSelf()) return;
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) {
        out.emplace_back(c, g);
        return;  // a canvas inside a canvas draws in its parent's hierarchy order
    }
    for (GameObject* child : g->ChildObjects()) CollectCanvases(child, out);
}

// Topmost first.
std::vector<GameObject*> CanvasesTopFirst() {
    std::vector<std::pair<Canvas*, GameObject*>> canvases;
    for (Scene* s : Engine::Current().loadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) CollectCanvases(root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        return a.first->sortingOrder < b.first->sortingOrder;
    });
    std::vector<GameObject*> out;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) out.push_back(it->second);
    // Equal sorting orders draw in scene and hierarchy order, so the later one is on top: the
    // reversal above already put it first.
    return out;
}

bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width) &&
           p.y < static_cast<float>(Screen::height);
}

bool IsWithin(const GameObject* g, const GameObject* ancestor) {
    for (; g; g = g->ParentObject())
        if (g == ancestor) return true;
    return false;
}

// The object a user would see as covering: the hit, widened to the ancestors that are themselves
// hit at the point (a label names its panel), stopping at a control.
GameObject* CoverName(GameObject* hit, Vector2 p) {
    GameObject* g = hit;
    while (!g->GetComponent<Selectable>()) {
        GameObject* parent = g->ParentObject();
        if (!parent || !IsTarget(parent, p)) break;
        g = parent;
    }
    return g;
}

}  // namespace

GameObject* HitTest(Vector2 p) {
    if (!OnScreen(p)) return nullptr;
    for (GameObject* canvas : CanvasesTopFirst())
        if (canvas->activeInHierarchy())
            if (GameObject* hit = TopmostIn(canvas, p)) return hit;
    return nullptr;
}

Selectable* PressTarget(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->ParentObject())
        for (auto* s : g->GetComponents<Selectable>())
            if (s->enabled()) return s;
    return nullptr;
}

std::optional<Vector2> PressPoint(const Selectable& s) {
    auto* rt = s.gameObject()->GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    const Rect r = rt->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    // The centre first, then a grid over the rectangle: a finger presses any part that shows.
    constexpr int kGrid = 7;
    std::vector<Vector2> points{{r.x + r.width * 0.5f, r.y + r.height * 0.5f}};
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            points.push_back({r.x + r.width * (static_cast<float>(i) + 0.5f) / kGrid,
                              r.y + r.height * (static_cast<float>(j) + 0.5f) / kGrid});
    for (Vector2 p : points)
        if (PressTarget(HitTest(p)) == &s) return p;
    return std::nullopt;
}

std::string WhyNotPressable(const Selectable& s) {
    const GameObject* go = s.gameObject();
    if (!go->activeInHierarchy()) {
        const GameObject* outermost = go;
        for (const GameObject* g = go; g; g = g->ParentObject())
            if (!g->activeSelf()) outermost = g;
        return std::string("'").append(outermost->Path()).append("' is inactive");
    }
    if (!s.IsInteractable()) return "not interactable";
    if (PressPoint(s)) return {};
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return "not on the screen";
    const Rect r = rt->ScreenRect();
    const Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    GameObject* hit = r.width > 0 && r.height > 0 ? HitTest(centre) : nullptr;
    if (!hit || IsWithin(hit, go)) return "not on the screen";
    return std::string("covered by '").append(CoverName(hit, centre)->Path()).append("'");
}

namespace {
std::map<int, Ref<Selectable>>& Pressed() {
    static std::map<int, Ref<Selectable>> pressed;
    return pressed;
}
StaticReset g_resetPressed([] { Pressed().clear(); });

// Per finger, the control whose pointer handlers heard it go down.
std::map<int, Ref<Selectable>>& PointerDowns() {
    static std::map<int, Ref<Selectable>> downs;
    return downs;
}
StaticReset g_resetPointerDowns([] { PointerDowns().clear(); });

// The enabled pointer handlers on the control's object, called in component order.
void NotifyPointer(Selectable* s, bool down) {
    if (!s) return;
    GameObject* go = s->gameObject();
    std::vector<Ref<Component>> handlers;
    for (const auto& c : go->components())
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& r : handlers) {
        Component* c = r.get();
        if (!c || !c->enabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        CallListenerGuarded(go, [h, down] { down ? h->OnPointerDown() : h->OnPointerUp(); });
    }
}

void Press(Selectable* s) {
    if (auto* b = dynamic_cast<Button*>(s))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(s))
        t->UserToggle();
}
}  // namespace

void ProcessTouches() {
    HoldButton::ProcessHolds();
    auto& pressed = Pressed();
    for (const Touch& t : Input::RawTouches()) {
        if (t.phase == TouchPhase::Began) {
            // A finger that begins again without having ended lets go of what it held first.
            if (auto d = PointerDowns().find(t.fingerId); d != PointerDowns().end()) {
                Ref<Selectable> heard = d->second;
                PointerDowns().erase(d);
                NotifyPointer(heard.get(), false);
            }
            Selectable* s = PressTarget(HitTest(t.position));
            pressed[t.fingerId].reset(s);
            if (s && s->IsInteractable()) {
                PointerDowns()[t.fingerId].reset(s);
                NotifyPointer(s, true);
            }
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Up goes where down went, even to a control that has since become unusable, so that
            // nothing is left looking pressed.
            if (auto d = PointerDowns().find(t.fingerId); d != PointerDowns().end()) {
                Ref<Selectable> heard = d->second;
                PointerDowns().erase(d);
                NotifyPointer(heard.get(), false);
            }
            auto it = pressed.find(t.fingerId);
            if (it == pressed.end()) continue;
            Selectable* down = it->second.get();
            pressed.erase(it);
            if (t.phase == TouchPhase::Ended && down && PressTarget(HitTest(t.position)) == down &&
                down->IsInteractable())
                Press(down);
        }
    }
}

}  // namespace engine
