#pragma once
// This frame's touches, mouse buttons and keys. Sources (the window's events, a scripted input player)
// report raw finger and key changes; beginFrame() turns them into phases so that every Began and every
// Ended is seen in exactly one frame. Positions are screen pixels with y up from the bottom-left.
#include "platform/math/Vector2.h"

#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Space, Return, F1, Left, Right, Up, Down, Count };

class Input {
public:
    Input();

    // Raw reports, at any time between frames.
    void fingerDown(int id, Vector2 pos);
    void fingerMove(int id, Vector2 pos);
    void fingerUp(int id, Vector2 pos);
    void fingerCancel(int id);
    void keyDown(Key k);
    void keyUp(Key k);
    // The window went to the background (another app, a call, the home button).
    void focusLost() { focusLostPending_ = true; }

    // Builds this frame's view from what was reported since the last frame.
    void beginFrame();

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    // The mouse is finger 0: button 0 reads the first finger.
    bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
    bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
    Vector2 mousePosition() const { return mousePosition_; }
    bool GetKeyDown(Key k) const { return keys_[static_cast<int>(k)].down; }
    bool GetKey(Key k) const { return keys_[static_cast<int>(k)].held; }
    bool GetKeyUp(Key k) const { return keys_[static_cast<int>(k)].up; }
    // True for the one frame after the window lost the focus.
    bool focusLostThisFrame() const { return focusLost_; }
    // Any finger currently on the screen (for sources that must not press twice).
    bool fingerHeld(int id) const;
    // A touch handled by the screen-space UI is consumed from its Began on: the game ignores it.
    void consume(int fingerId);
    bool isConsumed(int fingerId) const;

private:
    struct Finger {
        int id;
        Vector2 pos, lastPos;
        bool downPending = false; // went down since the last frame
        bool upPending = false;   // went up since the last frame
        bool canceled = false;
        bool reportedBegan = false;
        bool consumed = false;
        bool reportedEnd = false; // its Ended or Canceled phase was reported this frame
    };
    struct KeyState {
        bool down = false, held = false, up = false;
        bool pressedPending = false, releasedPending = false;
    };
    Finger* find(int id);       // the touch the frames report now
    Finger* findLatest(int id); // the newest touch of that finger (events apply to it)
    bool waitsBehindEarlierTouch(const Finger& f) const;

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<int> endedConsumed_;
    KeyState keys_[static_cast<int>(Key::Count)];
    bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
    bool focusLostPending_ = false, focusLost_ = false;
    Vector2 mousePosition_;
};

} // namespace engine
