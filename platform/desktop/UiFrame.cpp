/*
 * Flattens the canvases into one ordered list of quads and texts. CollectUi finds the outermost
 * canvases and sorts them, and Walk descends through each, adding an object's own items before its
 * children's. Opacity is passed down the recursion as a product, so each item already holds its
 * final alpha and a consumer needs no knowledge of the hierarchy.
 */
#include "desktop/UiFrame.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace desktop {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

void Quad(UiFrame& out, Rect r, Color c) {
    // Invisible or empty rectangles never enter the list, so callers need not check, for example,
    // a slider at 0.
    if (c.a <= 0.0f || r.width <= 0 || r.height <= 0) return;
    out.items.push_back({UiItem::Kind::Quad, r, c, {}, 0});
}

void Label(UiFrame& out, Rect r, Color c, const std::string& text, int size) {
    if (c.a <= 0.0f || text.empty()) return;
    out.items.push_back({UiItem::Kind::Text, r, c, text, size});
}

// Dark on a light button, light on a dark one; small enough to fit the button's width.
void NameLabel(UiFrame& out, const GameObject* g, Rect r, float alpha) {
    const std::string label = LabelFromName(g->name());
    const auto* img = g->GetComponent<engine::Image>();
    const Color bg = img ? img->color : Color{0, 0, 0, 0};
    // A weighted brightness of the image's colour; a button with no image, or a mostly transparent
    // one, counts as dark and gets white text.
    const bool light = bg.a > 0.5f && 0.3f * bg.r + 0.59f * bg.g + 0.11f * bg.b > 0.7f;
    // Takes a character as about 0.62 of the font size wide. "Start Game" on a 200x60 button
    // allows 29 by width and 19.2 by height, so the size is 19. The lower limit of 12 holds even
    // when the text is then too wide.
    const float byWidth = r.width * 0.9f / (0.62f * static_cast<float>(label.size() ? label.size() : 1));
    const float size = std::clamp(std::min(r.height * 0.32f, byWidth), 12.0f, 40.0f);
    Label(out, r, Faded(light ? Color{0.1f, 0.1f, 0.12f, 1} : Color{1, 1, 1, 1}, alpha), label,
          static_cast<int>(size));
}

bool HasOwnText(const GameObject* g) { return !g->GetComponentsInChildren<engine::Text>().empty(); }

void Walk(UiFrame& out, const GameObject* g, float alpha, const engine::Selectable* pressed) {
    // An inactive object ends the walk here for its whole subtree.
    if (!g->activeInHierarchy()) return;
    for (auto* cg : g->GetComponents<engine::CanvasGroup>())
        if (cg->enabled()) alpha *= cg->alpha;
    if (alpha > 0.0f) {
        if (auto* rt = g->GetComponent<engine::RectTransform>()) {
            const Rect r = rt->ScreenRect();
            auto* button = g->GetComponent<engine::Button>();
            auto* toggle = g->GetComponent<engine::Toggle>();
            // When an object has both, the button decides the pressed and disabled looks.
            const engine::Selectable* sel = button   ? static_cast<const engine::Selectable*>(button)
                                            : toggle ? static_cast<const engine::Selectable*>(toggle)
                                                     : nullptr;
            // Pressing darkens the colour, whereas being disabled halves the opacity, so the two
            // can combine.
            const float look = sel && sel == pressed ? 0.7f : 1.0f;
            const float usable = sel && !sel->IsInteractable() ? 0.5f : 1.0f;
            if (auto* img = g->GetComponent<engine::Image>(); img && img->enabled()) {
                // The fill shrinks from the right: an amount of 0.25 on a width of 200 draws the
                // left 50.
                Rect shown = r;
                // Content cannot say "Filled" (its "type" key names the component), so a fill below one
                // is shown as one.
                if (img->type == engine::ImageType::Filled || img->fillAmount < 1.0f)
                    shown.width = r.width * std::clamp(img->fillAmount, 0.0f, 1.0f);
                Quad(out, shown, Faded(Scaled(img->color, look), alpha * usable));
            }
            if (auto* s = g->GetComponent<engine::Slider>(); s && s->enabled()) {
                // Clamped so that the bar and the knob stay tied to the track.
                const float v = std::clamp(s->normalizedValue(), 0.0f, 1.0f);
                const Rect track{r.x, r.y + r.height * 0.35f, r.width, r.height * 0.3f};
                Quad(out, track, Faded(Color{0.15f, 0.17f, 0.22f, 1}, alpha * usable));
                Quad(out, Rect{track.x, track.y, track.width * v, track.height},
                     Faded(Color{0.25f, 0.6f, 1.0f, 1}, alpha * usable));
                // The knob is centred on the value, so at 0 or 1 half of it sticks out past the
                // track's end.
                const float hw = r.height * 0.8f;
                Quad(out, Rect{r.x + r.width * v - hw * 0.5f, r.y + r.height * 0.1f, hw, r.height * 0.8f},
                     Faded(Scaled(Color{0.95f, 0.95f, 0.95f, 1}, look), alpha * usable));
            }
            if (toggle && toggle->enabled()) {
                // Sized by the shorter side to stay square: a 200x40 toggle gets a box of 32, set
                // 4 in from the left and centred in height.
                const float side = std::min(r.width, r.height) * 0.8f;
                const Rect box{r.x + r.height * 0.1f, r.y + (r.height - side) * 0.5f, side, side};
                Quad(out, box, Faded(Color{0.9f, 0.9f, 0.9f, 1}, alpha * usable));
                if (toggle->isOn())
                    Quad(out, Rect{box.x + side * 0.2f, box.y + side * 0.2f, side * 0.6f, side * 0.6f},
                         Faded(Color{0.1f, 0.55f, 0.2f, 1}, alpha * usable));
            }
            // An object's own text wins; a button's name is a fallback for when it has no text to
            // show.
            if (auto* t = g->GetComponent<engine::Text>(); t && t->enabled())
                Label(out, r, Faded(t->color, alpha), t->text, t->fontSize);
            else if (button && button->enabled() && !HasOwnText(g))
                NameLabel(out, g, r, alpha * usable);
        }
    }
    // Runs even when alpha is 0; the children then inherit 0 and add nothing.
    for (const GameObject* c : g->ChildObjects()) Walk(out, c, alpha, pressed);
}

}  // namespace

std::string LabelFromName(const std::string& name) {
    std::string base = name;
    // "PlayButton" becomes "Play", but a name that is just "Button" is kept, as cutting it would
    // leave nothing.
    if (base.size() > 6 && base.ends_with("Button")) base.resize(base.size() - 6);
    std::string out;
    for (size_t i = 0; i < base.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(base[i]);
        // Breaks where a capital or a digit run starts, so "Level2" gives "Level 2" while "HUD"
        // stays whole.
        const bool breakHere =
            i > 0 && ((std::isupper(c) && !std::isupper(static_cast<unsigned char>(base[i - 1]))) ||
                      (std::isdigit(c) && !std::isdigit(static_cast<unsigned char>(base[i - 1]))));
        // The check avoids a double space after an underscore: "Play_Game" gives "Play Game".
        if (breakHere && !out.ends_with(' ')) out += ' ';
        out += base[i] == '_' ? ' ' : base[i];
    }
    return out;
}

void CollectUi(UiFrame& out, const engine::Selectable* pressed) {
    out.items.clear();
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>()) {
        if (!c->enabled()) continue;
        bool nested = false;
        // A canvas below another is reached by the outer one's walk; as a root too, it would be
        // drawn twice.
        for (GameObject* p = c->gameObject()->ParentObject(); p && !nested; p = p->ParentObject())
            nested = p->GetComponent<engine::Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    // Stable, so canvases with equal order keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (engine::Canvas* c : roots) {
        float alpha = 1.0f;
        // Starts at the parent, because Walk applies the groups on the canvas object itself and
        // they must not count twice.
        for (GameObject* p = c->gameObject()->ParentObject(); p; p = p->ParentObject())
            for (auto* cg : p->GetComponents<engine::CanvasGroup>())
                if (cg->enabled()) alpha *= cg->alpha;
        Walk(out, c->gameObject(), alpha, pressed);
    }
}

}  // namespace desktop
