#pragma once
// What moves the game from one frame to the next: the headless driver steps a virtual clock as
// fast as it can; a desktop driver pumps window input, runs the frame and presents it.
#include <string>

namespace app {

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // How the run is driven, for the line the runner prints at the end ("headless", ...).
    virtual std::string Mode() const = 0;
    // One whole frame: input in, the engine's frame, presentation out.
    virtual void Step() = 0;
    // The user asked to close the game (a window's close button); the run ends after this frame.
    virtual bool CloseRequested() const { return false; }
    // Writes the frame as shown now as a PNG; false with the reason (nothing is drawn headless).
    virtual bool Screenshot(const std::string& /*file*/, std::string* why) {
        *why = "no window: nothing is drawn";
        return false;
    }
    // Whether Screenshot can work at all.
    virtual bool Draws() const { return false; }
};

}  // namespace app
