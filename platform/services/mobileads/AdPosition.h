#pragma once
// Where a banner is anchored on the screen.
namespace platform {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };

}  // namespace platform
