#pragma once
// A rope drawn as a line through a list of points. When one of its points disappears the line ends before
// it and a new line, cloned from a template, carries on from the point after it.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class LineRenderer;
class SceneObject;
} // namespace engine

class LineRopeController : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> points;
    bool start = false;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::string lineRopeTemplate;

    void Start() override;
    void Update() override;
};
