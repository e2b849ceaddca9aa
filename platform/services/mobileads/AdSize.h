#pragma once
// A banner's size in density-independent pixels. Adaptive sizes come from the SDK, which knows the screen.
namespace platform {

struct AdSize {
    // Width meaning "the whole screen width" (resolved by the SDK when it builds the size).
    static constexpr int kFullWidth = -1;

    int width = 320;
    int height = 50;
    bool adaptive = false;

    static constexpr AdSize Banner() { return {320, 50, false}; }
    static constexpr AdSize LargeBanner() { return {320, 100, false}; }
    static constexpr AdSize MediumRectangle() { return {300, 250, false}; }
    static constexpr AdSize Leaderboard() { return {728, 90, false}; }
    static constexpr AdSize Fixed(int width, int height) { return {width, height, false}; }

    bool operator==(const AdSize&) const = default;
};

}  // namespace platform
