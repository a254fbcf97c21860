#pragma once
// Components the animation tests drive: a tint with animatable fields, a probe that notes the calls it
// receives, and a state behaviour that notes enter and exit on the animator's probe.
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorStateBehaviour.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace velun::test {

class Tint : public engine::Component {
public:
    engine::Color color = engine::Color::white();
    int level = 0;
    float amount = 0;
    bool lit = false;
};

class Probe : public engine::Component {
public:
    std::vector<std::string> marks;
    void Mark(const std::string& s) { marks.push_back(s); }
    void Count(int n) { marks.push_back("count:" + std::to_string(n)); }
    void Hit() { marks.push_back("hit"); }
};

class StateProbe : public engine::AnimatorStateBehaviour {
public:
    std::string label;
    int updates = 0;
    void OnStateEnter(engine::Animator& a) override { note(a, "enter:" + label); }
    void OnStateExit(engine::Animator& a) override { note(a, "exit:" + label); }
    void OnStateUpdate(engine::Animator&) override { ++updates; }
    static void note(engine::Animator& a, const std::string& s) {
        if (auto* p = a.GetComponent<Probe>()) p->marks.push_back(s);
    }
};

} // namespace velun::test
