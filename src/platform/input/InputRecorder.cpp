/*
 * Turns live touches and keys into a script that replays them with the same timing. observe() runs
 * once per frame, keeps presses in progress in openFingers_ and openKeys_, and moves them to done_
 * when they end; frame_ numbers the frame being read and is the clock for both. script() works on
 * copies, so it can be called while recording goes on: it ends what is still held, sorts by start,
 * groups presses that overlap and fills the gaps with waits. write() saves that result.
 */
#include "platform/input/InputRecorder.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Device.h"

#include <algorithm>
#include <fstream>

namespace engine {

namespace {

ScriptPoint pixels(Vector2 v) {
    return ScriptPoint{ScriptPoint::Kind::Pixels, v, {}};
}

// A finger that never moved reads better, and replays the same, as a tap or a hold.
ScriptGesture simplified(ScriptGesture g) {
    // A canceled stroke keeps its form, since a tap or a hold has no cancel option.
    if (g.kind != GestureKind::Stroke || g.cancel) return g;
    Vector2 first = g.points.front().value;
    for (auto& p : g.points)
        if (p.value.x != first.x || p.value.y != first.y) return g;
    // The last point is the release, so 3 equal points make a tap of 2 frames, which again spans 3
    // (see ScriptGesture::span()).
    g.frames = int(g.points.size()) - 1;
    g.kind = g.frames <= 5 ? GestureKind::Tap : GestureKind::Hold;
    g.points.resize(1);
    return g;
}

} // namespace

InputRecorder::InputRecorder(Engine& engine) : engine_(engine) {}

void InputRecorder::observe() {
    const Input& in = engine_.input();
    auto open = [&](int finger) {
        return std::find_if(openFingers_.begin(), openFingers_.end(),
                            [finger](const Activity& a) { return a.gesture.finger == finger; });
    };
    auto close = [&](std::vector<Activity>::iterator it, long long end) {
        it->end = end;
        done_.push_back(std::move(*it));
        openFingers_.erase(it);
    };
    for (const Touch& t : in.touches()) {
        auto it = open(t.fingerId);
        // A new press by a finger still listed as open ends the old one in the frame before, so
        // the two do not overlap. An unknown touch that is already ending is skipped, as there is
        // no press to write.
        if (t.phase == TouchPhase::Began || it == openFingers_.end()) {
            // A touch already down when recording began is replayed from its first recorded frame.
            if (it != openFingers_.end()) close(it, frame_ - 1);
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
            Activity a;
            a.start = frame_;
            a.order = order_++;
            a.gesture.kind = GestureKind::Stroke;
            a.gesture.finger = t.fingerId;
            a.gesture.points.push_back(pixels(t.position));
            openFingers_.push_back(std::move(a));
            continue;
        }
        // One point is added per frame, so the points count the frames: a press in frame 5
        // released in frame 7 has 3 points.
        it->gesture.points.push_back(pixels(t.position));
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            it->gesture.cancel = t.phase == TouchPhase::Canceled;
            close(it, frame_);
        } else if (int(it->gesture.points.size()) >= InputScript::kMaxGestureFrames) {
            // A script gesture lasts an hour at most: a longer press is written as one press an hour.
            close(it, frame_);
        }
    }
    for (int k = 0; k < int(Key::Count); ++k) {
        Key key = Key(k);
        auto it = std::find_if(openKeys_.begin(), openKeys_.end(),
                               [key](const OpenKey& o) { return o.key == key; });
        auto closeKey = [&](long long end) {
            Activity a;
            a.start = it->start;
            // end is the release frame, so down in 10 and up in 13 gives 3 frames. The minimum of
            // one frame matters for a press reopened below, whose start lies one frame ahead.
            a.end = std::max(end, it->start + 1);
            a.order = it->order;
            a.gesture.kind = GestureKind::Key;
            a.gesture.key = key;
            a.gesture.frames = int(a.end - a.start);
            done_.push_back(std::move(a));
            openKeys_.erase(it);
        };
        if (it != openKeys_.end() && frame_ - it->start >= InputScript::kMaxGestureFrames) {
            closeKey(frame_);
            // This frame is the release of the first part, so the next part starts in the
            // following one.
            openKeys_.push_back({key, frame_ + 1, order_++});
        } else if (in.GetKeyDown(key)) {
            if (it != openKeys_.end()) closeKey(frame_);
            openKeys_.push_back({key, frame_, order_++});
        } else if (in.GetKeyUp(key) && it != openKeys_.end()) {
            closeKey(frame_);
        }
    }
    ++frame_;
}

InputScript InputRecorder::script() const {
    std::vector<Activity> all = done_;
    // What is still held lets go in the frame after the last recorded one.
    for (Activity a : openFingers_) {
        // frame_ is already one past the last recorded frame, so repeating the last position gives
        // the release its own point there.
        a.gesture.points.push_back(a.gesture.points.back());
        a.end = frame_;
        all.push_back(std::move(a));
    }
    for (const OpenKey& o : openKeys_) {
        Activity a;
        a.start = o.start;
        a.end = std::max(frame_, o.start + 1);
        a.order = o.order;
        a.gesture.kind = GestureKind::Key;
        a.gesture.key = o.key;
        a.gesture.frames = int(a.end - a.start);
        all.push_back(std::move(a));
    }
    // order is unique, so presses that start together keep the sequence in which they were seen.
    std::sort(all.begin(), all.end(), [](const Activity& a, const Activity& b) {
        return a.start != b.start ? a.start < b.start : a.order < b.order;
    });

    InputScript script;
    script.setScreen(engine_.device().screenWidth(), engine_.device().screenHeight());
    script.setSource("recording");
    long long free = 0; // the first frame the next step may start on
    auto waitUntil = [&](long long frame) {
        // Waits longer than a script may say are written in pieces.
        for (; frame > free; free += std::min(frame - free, InputScript::kMaxWaitFrames)) {
            ScriptStep w;
            w.kind = StepKind::WaitFrames;
            w.frames = std::min(frame - free, InputScript::kMaxWaitFrames);
            script.steps().push_back(std::move(w));
        }
    };
    // Presses that overlap in time (a frame shared counts) play together as one multi.
    for (size_t i = 0; i < all.size();) {
        // Presses in frames 10-14 and 14-20 share frame 14 and become one multi over 10-20 with
        // delays 0 and 4. free is then 21, and a press at 25 is preceded by a wait of 4 frames.
        long long start = all[i].start, end = all[i].end;
        size_t j = i + 1;
        while (j < all.size() && all[j].start <= end)
            end = std::max(end, all[j++].end);
        waitUntil(start);
        ScriptStep s;
        s.kind = StepKind::Gesture;
        if (j == i + 1) {
            s.gesture = simplified(all[i].gesture);
        } else {
            s.gesture.kind = GestureKind::Multi;
            for (size_t k = i; k < j; ++k) {
                ScriptGesture m = simplified(all[k].gesture);
                m.delay = int(all[k].start - start);
                s.gesture.members.push_back(std::move(m));
            }
        }
        script.steps().push_back(std::move(s));
        free = end + 1;
        i = j;
    }
    return script;
}

bool InputRecorder::write(const std::string& path) const {
    std::string text = script().toJson();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Output is buffered, so a full disk may show only at flush(); the old content of the file is
    // gone by then.
    if (!out || !out.flush()) {
        engine_.log().error("input recording: cannot write " + path);
        return false;
    }
    engine_.log().info("input recording: " + std::to_string(frame_) + " frames written to " + path);
    return true;
}

} // namespace engine
