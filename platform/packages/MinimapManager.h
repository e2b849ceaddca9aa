#pragma once
// The minimap package's manager: the map is centred on a target object and shown or hidden.
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace platform {

class MinimapManager : public engine::Component {
    ENGINE_COMPONENT(MinimapManager)
public:
    engine::Ref<engine::GameObject> target;
    float mapRadius = 120.0f;  // world units from the centre to the map's edge

    void SetTarget(engine::GameObject* t) { target.reset(t); }
    // active: the map is drawn; interfaceOnly: only its frame and buttons, without the map itself.
    void Show(bool active, bool interfaceOnly);
    void Hide() { Show(false, false); }
    bool isShown() const { return shown_; }
    bool isInterfaceOnly() const { return interfaceOnly_; }

    // Map coordinates of a world point: -1..1 across the map, beyond for points off the map.
    engine::Vector2 ToMap(engine::Vector3 world) const;
    engine::Vector3 center() const { return center_; }

    static MinimapManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    bool shown_ = false;
    bool interfaceOnly_ = false;
    engine::Vector3 center_;
};

}  // namespace platform
