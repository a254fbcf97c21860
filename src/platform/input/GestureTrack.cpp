/*
 * Turns a gesture into timed finger and key reports and plays them into Input frame by frame.
 * build comes first: it resolves the points and fills two lists, fixed reports sorted by frame and
 * motions whose positions are computed on demand. feed merges both for the given frame, and send
 * passes each report on while noting what stays pressed, which release needs to let go early.
 */
#include "platform/input/GestureTrack.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The point at fraction t of a polyline's length, so that a drag moves at an even speed across segments.
Vector2 along(const std::vector<Vector2>& path, float t) {
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i)
        total += (path[i] - path[i - 1]).magnitude();
    if (total <= 0) return path.back();
    // For (0,0), (30,0), (30,10) and t = 0.9, want is 36 of 40: the first segment uses up 30, and
    // the remaining 6 of 10 gives (30,6).
    float want = std::clamp(t, 0.0f, 1.0f) * total;
    for (size_t i = 1; i < path.size(); ++i) {
        float seg = (path[i] - path[i - 1]).magnitude();
        // The last segment takes whatever remains, and the cap at 1 keeps a rounding leftover from
        // overshooting the end.
        if (want <= seg || i + 1 == path.size()) {
            float f = seg > 0 ? std::min(want / seg, 1.0f) : 1.0f;
            return path[i - 1] + (path[i] - path[i - 1]) * f;
        }
        want -= seg;
    }
    return path.back();
}

} // namespace

bool GestureTrack::build(const ScriptGesture& gesture, const Resolve& resolve, Vector2 screen,
                         std::string& error) {
    // Presses noted from an earlier gesture are forgotten here without an up being sent, so call
    // release first while pressing() is true.
    reports_.clear();
    motions_.clear();
    held_.clear();
    keys_.clear();
    next_ = 0;
    length_ = gesture.span();
    bool ok = true;
    if (gesture.kind == GestureKind::Multi) {
        for (size_t i = 0; ok && i < gesture.members.size(); ++i) {
            const ScriptGesture& m = gesture.members[i];
            ok = add(m, int(i), m.fingerOr(int(i)), m.delay, resolve, screen, error);
        }
    } else {
        ok = add(gesture, 0, gesture.fingerOr(0), 0, resolve, screen, error);
    }
    if (!ok) {
        reports_.clear();
        motions_.clear();
        length_ = 0;
        return false;
    }
    // Members of a multi are added one after another; the stable sort keeps their order within a frame,
    // so fingers that go down together reach the input in the script's order.
    std::stable_sort(reports_.begin(), reports_.end(),
                     [](const Report& a, const Report& b) { return a.frame < b.frame; });
    return true;
}

// Appends reports with frames counted from start. On false, earlier members may already have
// filled the lists, which is why build clears them.
bool GestureTrack::add(const ScriptGesture& g, int member, int finger, int start, const Resolve& resolve,
                       Vector2 screen, std::string& error) {
    using K = Report::Kind;
    if (g.kind == GestureKind::Key) {
        reports_.push_back({start, K::KeyDown, 0, g.key, {}, member});
        reports_.push_back({start + g.frames, K::KeyUp, 0, g.key, {}, member});
        return true;
    }
    std::vector<Vector2> pts;
    for (auto& p : g.points) {
        auto v = resolve(p, error);
        if (!v) return false;
        pts.push_back(*v);
    }
    auto report = [&](int frame, K kind, Vector2 pos) {
        reports_.push_back({start + frame, kind, finger, Key::Escape, pos, member});
    };

    switch (g.kind) {
    case GestureKind::Tap:
    case GestureKind::Hold:
        report(0, K::Down, pts[0]);
        report(g.frames, K::Up, pts[0]);
        break;
    case GestureKind::Stroke:
        report(0, K::Down, pts[0]);
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            report(int(i), K::Move, pts[i]);
        if (g.cancel) {
            // A cancel carries no point: the finger moves there first so the last position still holds.
            report(int(pts.size()) - 1, K::Move, pts.back());
            report(int(pts.size()) - 1, K::Cancel, pts.back());
        } else {
            report(int(pts.size()) - 1, K::Up, pts.back());
        }
        break;
    case GestureKind::Drag:
    case GestureKind::Swipe:
    case GestureKind::Circle: {
        std::function<Vector2(float)> at;
        if (g.kind == GestureKind::Drag) {
            at = [pts](float t) { return along(pts, t); }; // kept: moves are made later
        } else if (g.kind == GestureKind::Swipe) {
            // A relative length is a share of the width once the direction has any x part,
            // otherwise of the height: 0.5 straight up on 1080 by 1920 is 960 pixels.
            float side = g.direction.x != 0 ? screen.x : screen.y;
            float len = g.lengthInPixels ? g.length : g.length * side;
            Vector2 from = pts[0], to = pts[0] + g.direction * len;
            at = [from, to](float t) { return from + (to - from) * t; };
        } else {
            float r = g.radiusInPixels ? g.radius : g.radius * std::min(screen.x, screen.y);
            float a0 = g.startAngle * kPi / 180.0f;
            // With y up, a growing angle runs counterclockwise. Starting at 90 degrees, half a
            // clockwise turn goes from the top through the right side to the bottom.
            float sweep = (g.clockwise ? -1.0f : 1.0f) * 2 * kPi * g.turns;
            Vector2 c = pts[0];
            at = [c, r, a0, sweep](float t) {
                float a = a0 + sweep * t;
                return c + Vector2(std::cos(a), std::sin(a)) * r;
            };
        }
        int f = 0;
        report(f, K::Down, at(0));
        f += g.holdStart;
        // With holdStart 2, frames 5 and holdEnd 3: Down at 0, moves at 3 to 7, still through 10,
        // Up at 11.
        motions_.push_back({member, finger, start + f + 1, g.frames, at});
        f += g.frames + g.holdEnd + 1;
        report(f, K::Up, at(1));
        break;
    }
    case GestureKind::Key:
    case GestureKind::Multi:
        break;
    }
    return true;
}

void GestureTrack::feed(Input& input, int frame) {
    using K = Report::Kind;
    now_.clear();
    // Taking everything up to this frame still delivers presses and releases when the caller skips
    // frames; the moves of skipped frames are not made up.
    while (next_ < reports_.size() && reports_[next_].frame <= frame)
        now_.push_back(reports_[next_++]);
    for (const Motion& m : motions_)
        if (frame >= m.first && frame < m.first + m.frames) {
            // Counting from 1 skips at(0), which the Down already reported; the last move has
            // fraction 1 and lands where the Up will be.
            int i = frame - m.first + 1;
            now_.push_back(
                {frame, K::Move, m.finger, Key::Escape, m.at(float(i) / float(m.frames)), m.member});
        }
    // Motions were appended after the fixed reports, so member order is restored here; stability
    // keeps a member's Move before its Cancel.
    std::stable_sort(now_.begin(), now_.end(), [](const Report& a, const Report& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.member < b.member;
    });
    for (const Report& r : now_)
        send(input, r);
}

void GestureTrack::send(Input& input, const Report& r) {
    using K = Report::Kind;
    // The push_back under Down can invalidate this iterator, so only the move and end cases may
    // use it.
    auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.finger == r.finger; });
    switch (r.kind) {
    case K::Down:
        input.fingerDown(r.finger, r.pos);
        held_.push_back({r.finger, r.pos});
        break;
    case K::Move:
        input.fingerMove(r.finger, r.pos);
        if (held != held_.end()) held->pos = r.pos;
        break;
    case K::Up:
    case K::Cancel:
        if (r.kind == K::Up)
            input.fingerUp(r.finger, r.pos);
        else
            input.fingerCancel(r.finger);
        if (held != held_.end()) held_.erase(held);
        break;
    case K::KeyDown:
        input.keyDown(r.key);
        keys_.push_back(r.key);
        break;
    case K::KeyUp:
        input.keyUp(r.key);
        if (auto k = std::find(keys_.begin(), keys_.end(), r.key); k != keys_.end()) keys_.erase(k);
        break;
    }
}

void GestureTrack::release(Input& input) {
    // These ups bypass send, which would erase from the lists while they are being walked.
    for (auto& h : held_)
        input.fingerUp(h.finger, h.pos);
    for (Key k : keys_)
        input.keyUp(k);
    held_.clear();
    keys_.clear();
    // With no reports or motions left, a later feed sends nothing until build runs again.
    next_ = reports_.size();
    motions_.clear();
}

} // namespace engine
