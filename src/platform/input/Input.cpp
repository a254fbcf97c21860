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

Input::Finger* Input::findLatest(int id) {
    for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

bool Input::waitsBehindEarlierTouch(const Finger& f) const {
    for (auto& other : fingers_) {
        if (&other == &f) return false;
        if (other.id == f.id) return true;
    }
    return false;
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
    // A finger already down stays one touch. Down again before the frames saw the last up (a quick
    // double tap): the new touch queues behind the old one, so both reach the game whole.
    if (Finger* f = findLatest(id); f && !f->upPending) return;
    fingers_.push_back({id, pos, pos, true, false, false, false});
}

void Input::fingerMove(int id, Vector2 pos) {
    if (Finger* f = findLatest(id); f && !f->upPending) f->pos = pos;
}

void Input::fingerUp(int id, Vector2 pos) {
    if (Finger* f = findLatest(id); f && !f->upPending) {
        f->pos = pos;
        f->upPending = true;
    }
}

void Input::fingerCancel(int id) {
    if (Finger* f = findLatest(id); f && !f->upPending) {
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
    focusLost_ = focusLostPending_;
    focusLostPending_ = false;
    bool wasHeld = mouseHeld_;
    mouseDown_ = mouseUp_ = false;
    for (auto& f : fingers_) {
        // One touch per finger id per frame: a queued touch begins once the earlier one has ended.
        if (waitsBehindEarlierTouch(f)) continue;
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
            f.reportedEnd = true;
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
        if (f.consumed && f.upPending && f.reportedEnd) endedConsumed_.push_back(f.id);
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.reportedEnd; }),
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
