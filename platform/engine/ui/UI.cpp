/*
 * Works out UI rectangles and keeps the state behind the controls. A rectangle is computed from
 * its ancestors on each call, with nothing cached. User actions first pass Selectable's check;
 * slider and toggle then use the same setters as code does, which store the new value before
 * firing the bound event. The Reflect functions name the fields content can fill, and these writes
 * do not pass through the setters' checks.
 */
#include "engine/ui/UI.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}
ENGINE_REGISTER_COMPONENT(RectTransform);

Rect RectTransform::ScreenRect() const {
    Rect parentRect{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    // A parent without a RectTransform stands for the whole screen, even if an object further up
    // has one.
    if (GameObject* p = gameObject()->ParentObject()) {
        if (auto* prt = p->GetComponent<RectTransform>()) parentRect = prt->ScreenRect();
    }
    float x0 = parentRect.x + parentRect.width * anchorMin.x;
    float x1 = parentRect.x + parentRect.width * anchorMax.x;
    float y0 = parentRect.y + parentRect.height * anchorMin.y;
    float y1 = parentRect.y + parentRect.height * anchorMax.y;
    // sizeDelta is added to the span between the anchors. In a parent 1000 wide at x 0, with pivot
    // 0.5 and no offset, both anchors at 0.5 and sizeDelta 100 give width 100 from x 450. Anchors
    // 0 and 1 with sizeDelta -20 give width 980 from x 10, a margin of 10 on each side.
    float w = (x1 - x0) + sizeDelta.x;
    float h = (y1 - y0) + sizeDelta.y;
    float cx = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
    float cy = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
    return Rect{cx - w * pivot.x, cy - h * pivot.y, w, h};
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }
ENGINE_REGISTER_COMPONENT(Canvas);

void UIScreen::Reflect(TypeBuilder<UIScreen>&) {}
ENGINE_REGISTER_COMPONENT(UIScreen);

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
ENGINE_REGISTER_COMPONENT(CanvasGroup);

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillAmount", &Image::fillAmount);
}
ENGINE_REGISTER_COMPONENT(Image);

// Only this setter limits the range; the public field takes any number.
void Image::set_fillAmount(float f) { fillAmount = Mathf::Clamp01(f); }

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("color", &Text::color).Field("text", &Text::text).Field("fontSize", &Text::fontSize);
}
ENGINE_REGISTER_COMPONENT(Text);

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // One group that is not interactable or does not block raycasts, on the object itself or any
    // ancestor, is enough to turn the control off. A nearer group cannot turn it back on.
    for (GameObject* g = gameObject(); g; g = g->ParentObject())
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && (!cg->interactable || !cg->blocksRaycasts)) return false;
    return true;
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}
ENGINE_REGISTER_COMPONENT(Button);

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.InvokeFrom(gameObject());
    return true;
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged);
}
ENGINE_REGISTER_COMPONENT(Slider);

float Slider::Clamp(float v) const {
    // Sorting the ends lets a reversed range work: minValue 10 and maxValue 0 still clamp to 0
    // through 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::set_value(float v) {
    v = Clamp(v);
    // The comparison comes after clamping, so pushing 5 into a slider already at its maximum of 1
    // fires nothing.
    if (v == value_) return;
    value_ = v;
    onValueChanged.InvokeFrom(gameObject(), value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

void Slider::OnEnable() { SetValueWithoutNotify(value_); }

float Slider::normalizedValue() const {
    // A range with no width has no meaningful fraction, so it reads as 0.
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

bool Slider::UserSet(float v) {
    // The result says whether the user could move the slider, not whether the value changed.
    if (!IsInteractable()) return false;
    set_value(v);
    return true;
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field("interactable", &Toggle::interactable)
        .Field("isOn", &Toggle::isOn_)
        .Field("onValueChanged", &Toggle::onValueChanged);
}
ENGINE_REGISTER_COMPONENT(Toggle);

void Toggle::set_isOn(bool v) {
    // A handler that sets the same state again ends here, because isOn_ is stored before the event
    // fires.
    if (v == isOn_) return;
    isOn_ = v;
    onValueChanged.InvokeFrom(gameObject(), isOn_);
}

bool Toggle::UserToggle() {
    if (!IsInteractable()) return false;
    set_isOn(!isOn_);
    return true;
}

namespace {
Ref<EventSystem> g_current;
StaticReset g_resetCurrent([] { g_current.reset(); });
}  // namespace

void EventSystem::Reflect(TypeBuilder<EventSystem>&) {}
ENGINE_REGISTER_COMPONENT(EventSystem);

EventSystem* EventSystem::current() { return g_current.get(); }
void EventSystem::OnEnable() { g_current.reset(this); }
void EventSystem::OnDisable() {
    // Only the current system clears the reference. If A is enabled and then B, disabling A leaves
    // B current; disabling B leaves none, even if A is still enabled.
    if (g_current.get() == this) g_current.reset();
}

}  // namespace engine
