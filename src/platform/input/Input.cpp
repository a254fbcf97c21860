#include "platform/input/Input.h"

#include <algorithm>

namespace engine {

Input::Input() {
    fingers_.reserve(10);
    touches_.reserve(10);
}

Input::Finger* Input::find(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

bool Input::fingerHeld(int id) const {
    for (auto& f : fingers_)
        if (f.id == id && !f.upPending) return true;
    return false;
}

void Input::consume(int fingerId) {
    if (Finger* f = find(fingerId)) f->consumed = true;
}

bool Input::isConsumed(int fingerId) const {
    for (auto& f : fingers_)
        if (f.id == fingerId) return f.consumed;
    // A finger whose end was just reported is gone from the list; its touch keeps the mark.
    for (auto& t : endedConsumed_)
        if (t == fingerId) return true;
    return false;
}

void Input::fingerDown(int id, Vector2 pos) {
    if (Finger* f = find(id)) {
        // Down again before the frame saw the last up: finish that touch first.
        if (!f->upPending) return;
        f->canceled = false;
        return;
    }
    fingers_.push_back({id, pos, pos, true, false, false, false});
}

void Input::fingerMove(int id, Vector2 pos) {
    if (Finger* f = find(id); f && !f->upPending) f->pos = pos;
}

void Input::fingerUp(int id, Vector2 pos) {
    if (Finger* f = find(id); f && !f->upPending) {
        f->pos = pos;
        f->upPending = true;
    }
}

void Input::fingerCancel(int id) {
    if (Finger* f = find(id); f && !f->upPending) {
        f->upPending = true;
        f->canceled = true;
    }
}

void Input::keyDown(Key k) {
    auto& s = keys_[static_cast<int>(k)];
    if (!s.held || s.releasedPending) s.pressedPending = true;
}

void Input::keyUp(Key k) {
    keys_[static_cast<int>(k)].releasedPending = true;
}

void Input::beginFrame() {
    touches_.clear();
    bool wasHeld = mouseHeld_;
    mouseDown_ = mouseUp_ = false;
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.pos;
        if (!f.reportedBegan) {
            // A touch that went down and up between two frames still begins here and ends next frame.
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
            f.reportedBegan = true;
        } else if (f.upPending) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.deltaPosition = f.pos - f.lastPos;
        } else {
            t.deltaPosition = f.pos - f.lastPos;
            t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        f.downPending = false;
        f.lastPos = f.pos;
        touches_.push_back(t);
        if (f.id == 0) {
            mousePosition_ = f.pos;
            if (t.phase == TouchPhase::Began) mouseDown_ = true;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) mouseUp_ = true;
        }
    }
    // Fingers whose end was reported this frame are gone next frame.
    endedConsumed_.clear();
    for (auto& f : fingers_)
        if (f.consumed && f.upPending) endedConsumed_.push_back(f.id);
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [this](const Finger& f) {
                                      if (!f.upPending) return false;
                                      for (auto& t : touches_)
                                          if (t.fingerId == f.id && (t.phase == TouchPhase::Ended ||
                                                                     t.phase == TouchPhase::Canceled))
                                              return true;
                                      return false;
                                  }),
                   fingers_.end());
    mouseHeld_ = find(0) != nullptr || (mouseUp_ && !wasHeld);
    if (mouseUp_) mouseHeld_ = false;
    if (mouseDown_) mouseHeld_ = true;
    for (auto& s : keys_) {
        s.down = s.up = false;
        if (s.pressedPending) {
            s.down = true;
            s.held = true;
            s.pressedPending = false;
        } else if (s.releasedPending) {
            s.up = s.held;
            s.held = false;
            s.releasedPending = false;
        }
    }
}

} // namespace engine
