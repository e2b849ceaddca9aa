#pragma once
// A rectangle on the screen in density-independent pixels, origin at the top left.
namespace platform {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace platform
