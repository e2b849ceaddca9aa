#pragma once
// A polyline through world (or local) points; the desktop renderer draws it.
#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector.h"

namespace engine {

class LineRenderer final : public Component {
    ENGINE_COMPONENT(LineRenderer)
public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones. Negative counts are an error.
    void set_positionCount(int count);
    // An index outside 0..positionCount-1 is an error naming the object; nothing changes.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // Sets the first min(positionCount, size) points; positionCount is unchanged.
    void SetPositions(const std::vector<Vector3>& positions);
    int GetPositions(std::vector<Vector3>& out) const;
    const std::vector<Vector3>& positions() const { return positions_; }

    // Both ends at once.
    float widthMultiplier() const { return startWidth; }
    void set_widthMultiplier(float w) { startWidth = endWidth = w; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
