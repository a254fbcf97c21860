#pragma once
// Turns the window's SDL events into raw input reports: the left mouse button is finger 0, real touches
// are fingers 1 and up, and SDL's synthetic touch/mouse copies of each other are dropped so nothing is
// pressed twice. Positions become framebuffer pixels with y up from the bottom-left.
union SDL_Event;

namespace engine {

class Input;

class SdlEventSource {
public:
    explicit SdlEventSource(Input& input) : input_(input) {}

    // The framebuffer size and the window size in screen units (they differ on high-DPI displays).
    void setSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);
    // Returns true when the event was input (and consumed).
    bool handle(const SDL_Event& e);
    // Asks SDL not to make mouse events from touches nor touch events from the mouse.
    static void disableSyntheticEvents();

private:
    int fingerFor(long long touchId, long long sdlFinger);
    void releaseFinger(int id);

    Input& input_;
    int pixelW_ = 1280, pixelH_ = 720, windowW_ = 1280, windowH_ = 720;
    struct Slot {
        long long touch = 0, finger = 0;
        bool used = false;
    };
    Slot slots_[10];
};

} // namespace engine
