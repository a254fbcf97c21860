/*
 * Hand-made SDL mouse and key events are fed to a SdlEventSource, and the outcome is read back
 * from the Input it was built on. The mouse events travel through SDL's queue, while the key goes
 * straight to handle. Every check of the input state follows a beginFrame, which turns the events
 * handled since the previous one into that frame's state.
 */
#include "platform/input/Input.h"
#include "platform/input/SdlEventSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

} // namespace

// The window's events go through SDL's own queue (offscreen driver) and come out as finger 0, y up.
TEST(SdlEventSource, LeftMouseIsFingerZeroAndTouchCopiesAreDropped) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    Input input;
    SdlEventSource source(input);
    source.setSizes(1280, 720, 640, 360); // a high-DPI window: two pixels per window unit
    // Creating the window can queue events of its own; they are dropped so that the loop below
    // sees the pushed ones.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 60);
    // SDL marks the mouse events it makes from touches with this id. Counting this one as well
    // would break the single touch at (200, 600) expected below.
    SDL_Event copy = mouseButton(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID);
    SDL_PushEvent(&down);
    SDL_PushEvent(&copy);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        source.handle(e);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // Window units become pixels, then y is flipped: x = 100 * 2 = 200, y = 720 - 60 * 2 = 600.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 720 - 120));
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    SDL_Event up = mouseButton(SDL_MOUSEBUTTONUP, 110, 60);
    SDL_PushEvent(&up);
    while (SDL_PollEvent(&e))
        source.handle(e);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // An ended touch lasts one frame: with no new events, the next beginFrame leaves none.
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);

    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_TRUE(source.handle(esc));
    input.beginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
