/*
 * Keeps the line's points in one vector whose length is the position count. Of the methods here
 * only set_positionCount changes that length, so code sizes the line first and fills it
 * afterwards. Bad counts and indices are logged and change nothing.
 */
#include "engine/models/LineRenderer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("positions", &LineRenderer::positions_);
}
ENGINE_REGISTER_COMPONENT(LineRenderer);

namespace {
// Prefix for the error messages; a component without a game object shows as '?'.
std::string Where(const LineRenderer& l) {
    return "LineRenderer on '" + (l.gameObject() ? l.gameObject()->Path() : std::string("?")) + "'";
}
}  // namespace

void LineRenderer::set_positionCount(int count) {
    if (count < 0) {
        Debug::LogError(Where(*this) + ": positionCount " + std::to_string(count) + " is negative");
        return;
    }
    positions_.resize(static_cast<size_t>(count), Vector3::zero());
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    // With no points every index fails, and the message then reads "outside 0..-1".
    if (index < 0 || index >= positionCount()) {
        Debug::LogError(Where(*this) + ": SetPosition index " + std::to_string(index) + " is outside 0.." +
                        std::to_string(positionCount() - 1));
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError(Where(*this) + ": GetPosition index " + std::to_string(index) + " is outside 0.." +
                        std::to_string(positionCount() - 1));
        return Vector3::zero();
    }
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    // With three slots, five given points fill three and the rest are ignored; two given points
    // leave the third slot as it was.
    const size_t n = std::min(positions.size(), positions_.size());
    std::copy_n(positions.begin(), n, positions_.begin());
}

int LineRenderer::GetPositions(std::vector<Vector3>& out) const {
    // Replaces whatever the caller's vector held, its length included.
    out = positions_;
    return positionCount();
}

}  // namespace engine
