#pragma once
// The UI model: canvases, rect transforms, buttons, sliders, images, texts, toggles and the
// event system. Headless runs click and slide through it; the desktop front end draws it.
#include <string>

#include "engine/content/Binding.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    // Rectangle in screen pixels, from the nearest canvas (the whole screen) down.
    Rect ScreenRect() const;
};

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
};

// Marks its object as a screen of the UI: showing or hiding it is traced as a panel's is, wherever
// it sits under its canvas.
class UIScreen final : public Component {
    ENGINE_COMPONENT(UIScreen)
};

class CanvasGroup final : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class Image final : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    std::string sprite;  // sprite name
    ImageType type = ImageType::Simple;
    float fillAmount = 1.0f;
    void set_fillAmount(float f);
};

class Text final : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 14;
};

// A component that hears fingers on the control of its own object: down when a touch begins on the
// control, up when that touch ends or is cancelled, wherever the finger is by then. The touch path
// calls it with the hit test's answer; components take it on beside their Component base.
class PointerHandler {
public:
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}

protected:
    ~PointerHandler() = default;
};

class Selectable : public Component {
public:
    bool interactable = true;
    // Reachable by a user: interactable, enabled and on an active object.
    bool IsInteractable() const;
};

class Button final : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    PersistentEvent<> onClick;
    // A user's click: does nothing unless the button can be used.
    bool Click();
};

class Slider final : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    PersistentEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (rounded when whole numbers); fires onValueChanged when it changes.
    void set_value(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    // A user's drag to `v`.
    bool UserSet(float v);
    // Brings a saved (or code-set) value into the range, silently, as the slider comes on.
    void OnEnable() override;

private:
    float Clamp(float v) const;
    float value_ = 0.0f;
};

class Toggle final : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    PersistentEvent<bool> onValueChanged;
    bool isOn() const { return isOn_; }
    void set_isOn(bool v);
    void SetIsOnWithoutNotify(bool v) { isOn_ = v; }
    bool UserToggle();

private:
    bool isOn_ = true;
};

class EventSystem final : public Component {
    ENGINE_COMPONENT(EventSystem)
public:
    // The most recently enabled event system, none when it is gone or disabled.
    static EventSystem* current();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
