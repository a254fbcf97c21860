/*
 * Provides two components for engine tests. Recorder appends its lifecycle calls to the shared
 * trace, so a test can check their order across objects; Fields holds values of many kinds for
 * loading and remembers what its operations were called with. Their names are bound to members in
 * the registration code, so a new member needs an entry there to be reachable by name.
 */
#pragma once
// Small components for engine tests: they write every step they see into a trace.
#include "platform/data/EventList.h"
#include "platform/data/FieldCodec.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace velun::test {

// Every step, as "name:Step", appended in the order the engine calls them.
std::vector<std::string>& trace();

class Recorder : public engine::Component {
public:
    std::string label;
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void Ping() { note("Ping"); }
    // A label of "a" gives "a:Awake"; without one, name() takes its place.
    void note(const std::string& step) { trace().push_back((label.empty() ? name() : label) + ":" + step); }
};

// The gap makes a value differ from its position: Angry is second but has the value 5.
enum class Mood { Calm = 0, Angry = 5 };

struct Row {
    std::string id;
    int count = 0;
    // A plain struct lists its own fields here, unlike the components.
    static void Reflect(engine::StructFields<Row>& f) { f.field("id", &Row::id).field("count", &Row::count); }
};

// Fields of every kind, for loader tests.
class Fields : public engine::Component {
public:
    int number = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string text = "default";
    engine::Vector3 offset{};
    engine::Color tint = engine::Color::white();
    Mood mood = Mood::Calm;
    std::vector<int> list;
    std::vector<Row> rows;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Recorder> recorder;
    std::vector<engine::Ref<Fields>> others;
    engine::EventList onDone;

    int lastInt = -1;
    float lastFloat = -1;
    std::string lastString;
    engine::SceneObject* lastObject = nullptr;
    // The operations store their argument apart from the loaded fields: SetNumber(7) sets lastInt
    // to 7 and leaves number alone.
    void SetNumber(int v) { lastInt = v; }
    void SetSpeed(float v) { lastFloat = v; }
    void Say(const std::string& s) { lastString = s; }
    void Point(engine::SceneObject* o) { lastObject = o; }
    void Nothing() { ++nothingCalls; }
    int nothingCalls = 0;
};

} // namespace velun::test
