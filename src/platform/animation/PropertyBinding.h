#pragma once
// Connects an animated property named in data (a transform value, the active flag, a component's enabled
// flag or a registered field, on an object found by a path) to the live object, and moves float values in
// and out of it. Clips, transitions and timelines all drive objects through it.
#include "platform/scene/Ref.h"

#include <string>
#include <string_view>

namespace engine {

class Component;
class SceneObject;
struct FieldInfo;
struct TypeInfo;

// A property as written in a clip or a timeline, checked against the registry when the file loads.
struct PropertyTarget {
    enum class Kind { Position, Rotation, Scale, Active, Enabled, Field };
    std::string path;     // from the animated object: "" is the object itself, "/A/B" from the scene's roots
    std::string property; // as written: "position.x", "SpriteRenderer.color.a", ...
    Kind kind = Kind::Position;
    const TypeInfo* type = nullptr;   // Enabled and Field
    const FieldInfo* field = nullptr; // Field
    int first = 0;                    // first channel of the property that is driven
    int count = 1;                    // channels driven
    bool uniform = false;             // one value for every scale axis
    bool stepped = false;             // bools and the active flag never blend
};

class PropertyBinding {
public:
    PropertyBinding() = default;
    // Finds the target below `root`; invalid (and quiet) when the object or component is missing.
    PropertyBinding(SceneObject& root, const PropertyTarget& target);

    bool valid() const;
    const PropertyTarget* target() const { return target_; }
    // target()->count values.
    void get(float* out) const;
    void set(const float* in) const;

    // "" and "." are `from` itself, "./A" and "A/B" are below it, "/A/B" is a path from the scene's roots.
    // Inactive objects are found too.
    static SceneObject* findObject(SceneObject& from, std::string_view path);
    static Component* findComponent(SceneObject& on, const TypeInfo& type);

private:
    const PropertyTarget* target_ = nullptr;
    Ref<SceneObject> object_;
    Ref<Component> component_;
};

} // namespace engine
