/*
 * Plays a seeded stream of random gestures into the engine's input, one frame per call to
 * beforeFrame(). Between gestures it counts down a pause, then next() picks a gesture, the track
 * is built from it, and the following calls feed that track frame by frame until its length is
 * reached. All choices are drawn from the one random_ sequence, so adding, removing or reordering
 * a draw changes what a given seed plays from there on. Positions are scaled to the screen size,
 * so a seed repeats exactly only on a screen of the same size.
 */
#include "platform/input/Monkey.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/services/Device.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

ScriptPoint at(Vector2 v) {
    return ScriptPoint{ScriptPoint::Kind::Pixels, v, {}};
}

} // namespace

// A negative count becomes 0, which makes finished() true from the start.
Monkey::Monkey(Engine& engine, long long gestures, uint64_t seed)
    : engine_(engine), total_(std::max(0LL, gestures)), random_(seed) {}

Monkey::~Monkey() {
    track_.release(engine_.input());
}

// Lowering total_ to done_ makes finished() true and later beforeFrame() calls idle. The gesture
// cut short is not counted.
void Monkey::stop() {
    track_.release(engine_.input());
    playing_ = false;
    total_ = done_;
}

Vector2 Monkey::somewhere(Vector2 screen, float margin) {
    // Whole pixels, as a real touch screen reports them; kept off the very edge.
    float mx = std::min(margin, screen.x / 2 - 1), my = std::min(margin, screen.y / 2 - 1);
    // Braces evaluate left to right, so x is drawn before y on every compiler. On a 1280 wide
    // screen with margin 2, x runs from 2 to 1276.
    return {std::floor(random_.Range(mx, screen.x - 1 - mx)),
            std::floor(random_.Range(my, screen.y - 1 - my))};
}

ScriptGesture Monkey::single(Vector2 screen, bool allowCircle) {
    ScriptGesture g;
    float roll = random_.value();
    // Squeezes the roll below 0.85 so the circle branch can't be reached, while the other kinds
    // keep their relative odds.
    if (!allowCircle) roll *= 0.85f;
    float shortSide = std::min(screen.x, screen.y);
    if (roll < 0.40f) {
        g.kind = GestureKind::Tap;
        g.points.push_back(at(somewhere(screen, 2)));
        g.frames = random_.Range(1, 5);
    } else if (roll < 0.50f) {
        g.kind = GestureKind::Hold;
        g.points.push_back(at(somewhere(screen, 2)));
        g.frames = random_.Range(10, 61);
    } else if (roll < 0.70f) {
        g.kind = GestureKind::Drag;
        int n = random_.Range(2, 5);
        for (int i = 0; i < n; ++i)
            g.points.push_back(at(somewhere(screen, 2)));
        g.frames = random_.Range(5, 31);
        g.holdStart = random_.value() < 0.3f ? random_.Range(1, 10) : 0;
    } else if (roll < 0.85f) {
        g.kind = GestureKind::Swipe;
        static const Vector2 dirs[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        g.direction = dirs[random_.Range(0, 4)];
        Vector2 from = somewhere(screen, 2);
        // The room left before the edge in that direction bounds the length.
        float room = g.direction.x > 0   ? screen.x - 2 - from.x
                     : g.direction.x < 0 ? from.x - 1
                     : g.direction.y > 0 ? screen.y - 2 - from.y
                                         : from.y - 1;
        float side = g.direction.x != 0 ? screen.x : screen.y;
        g.points.push_back(at(from));
        g.lengthInPixels = true;
        // From x = 1000 going right on a 1280 wide screen the room is 278, so a drawn length of
        // 640 is cut to 278.
        g.length = std::max(1.0f, std::min(room, random_.Range(0.1f, 0.5f) * side));
        g.frames = random_.Range(3, 11);
    } else {
        g.kind = GestureKind::Circle;
        // The cap keeps r + 2 under half the short side, so the margin passed below isn't reduced
        // and the whole circle fits.
        float r = std::max(1.0f, std::min(random_.Range(0.05f, 0.3f) * shortSide, shortSide / 2 - 4));
        g.points.push_back(at(somewhere(screen, r + 2)));
        g.radius = r;
        g.turns = random_.Range(0.5f, 2.0f);
        g.clockwise = random_.value() < 0.5f;
        g.startAngle = random_.Range(0.0f, 360.0f);
        g.frames = random_.Range(15, 46);
    }
    return g;
}

ScriptGesture Monkey::next(Vector2 screen) {
    float roll = random_.value();
    if (roll < 0.02f) {
        ScriptGesture g;
        g.kind = GestureKind::Key;
        g.key = Key::Escape;
        g.frames = 1;
        return g;
    }
    if (roll < 0.12f) {
        ScriptGesture g;
        g.kind = GestureKind::Multi;
        int fingers = random_.Range(2, 4);
        for (int i = 0; i < fingers; ++i) {
            ScriptGesture m = single(screen, false);
            m.finger = i;
            m.delay = random_.Range(0, 6);
            g.members.push_back(std::move(m));
        }
        return g;
    }
    return single(screen, true);
}

void Monkey::beforeFrame() {
    if (playing_) {
        track_.feed(engine_.input(), frame_++);
        if (frame_ >= track_.length()) {
            playing_ = false;
            ++done_;
            // One time in five the next gesture starts on the very next call; otherwise 1 to 7
            // idle calls come first.
            pause_ = random_.value() < 0.2f ? 0 : random_.Range(1, 8);
            if (done_ == total_) engine_.log().info("monkey: " + std::to_string(done_) + " gestures played");
        }
        return;
    }
    if (done_ >= total_) return;
    if (pause_ > 0) {
        --pause_;
        return;
    }
    Device& d = engine_.device();
    Vector2 screen(float(d.screenWidth()), float(d.screenHeight()));
    std::string error;
    // The points made here are already in pixels, so their value is the screen position and no
    // object lookup is needed.
    auto resolve = [](const ScriptPoint& p, std::string&) { return std::optional<Vector2>(p.value); };
    track_.build(next(screen), resolve, screen, error);
    playing_ = true;
    frame_ = 0;
    track_.feed(engine_.input(), frame_++);
}

} // namespace engine
