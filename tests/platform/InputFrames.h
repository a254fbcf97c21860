#pragma once
// Frames of input written as short text ("0B(100,200) 1M(5,5) escape+"), so that input tests compare
// whole frames at once and a failure shows what each frame held.
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace velun::test {

inline std::string coord(float v) {
    double r = std::round(double(v) * 1000) / 1000;
    if (r == 0) r = 0; // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", r);
    return buf;
}

inline std::string describeFrame(const engine::Input& in) {
    static const char phases[] = {'B', 'M', 'S', 'E', 'C'};
    std::string s;
    auto add = [&s](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    for (const engine::Touch& t : in.touches())
        add(std::to_string(t.fingerId) + phases[int(t.phase)] + "(" + coord(t.position.x) + "," +
            coord(t.position.y) + ")");
    for (int k = 0; k < int(engine::Key::Count); ++k) {
        if (in.GetKeyDown(engine::Key(k))) add(engine::InputScript::keyName(engine::Key(k)) + "+");
        if (in.GetKeyUp(engine::Key(k))) add(engine::InputScript::keyName(engine::Key(k)) + "-");
    }
    return s;
}

inline engine::InputScript scriptFrom(std::string_view text) {
    std::string error;
    auto s = engine::InputScript::parse(text, "inline", error);
    EXPECT_TRUE(s.has_value()) << error;
    return s ? *s : engine::InputScript{};
}

} // namespace velun::test
