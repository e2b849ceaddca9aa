#pragma once
// The scene's skid marks: a ring of the last mark sections of every wheel, rebuilt into one mesh of quads
// (in world coordinates) after the frame's updates whenever a section was added. In its first frame it
// hands a WheelSkidmarks to every active wheel collider, the cars' as well as the motorbike's.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace game {

class Skidmarks final : public engine::Component {
    ENGINE_COMPONENT(Skidmarks)
public:
    struct markSection {
        engine::Vector3 pos;
        engine::Vector3 normal;
        engine::Vector4 tangent;
        engine::Vector3 posl;
        engine::Vector3 posr;
        float intensity = 0.0f;
        int lastIndex = -1;
    };

    int maxMarks = 1024;
    float markWidth = 0.275f;
    float groundOffset = 0.02f;
    float minDistance = 0.1f;
    int indexShift = 0;
    int numMarks = 0;
    std::vector<markSection> skidmarks;
    bool updated = false;
    bool skidmake = false;

    // Adds one section and returns its number, or -1 when nothing was added (a negative intensity).
    // `lastIndex` is the number of the previous section of the same trail, -1 to start one.
    int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, int lastIndex);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Rebuild();
    // What the last rebuild wrote, so the next one rewrites only the quads that changed: the slot
    // each quad was built from, and the slots written or reshaped since.
    const void* builtMesh_ = nullptr;
    std::vector<int> quadSlot_;
    std::vector<unsigned char> dirty_;
};

}  // namespace game
