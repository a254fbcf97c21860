#pragma once
// Moves a few scene objects to other places while the screen is taller than wide, so a layout drawn for a
// wide screen (a goal cue beside a board) stacks instead and the camera need not shrink it to fit.
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
template <class S> class StructFields;
}

class AspectLayout : public engine::Component {
public:
    struct PortraitPlace {
        engine::Ref<engine::SceneObject> target;
        engine::Vector3 position{};
        static void Reflect(engine::StructFields<PortraitPlace>& fields);
    };
    std::vector<PortraitPlace> portraitPlaces;

    void Start() override;
    void LateUpdate() override;

private:
    void apply(bool portrait);

    std::vector<engine::Vector3> wide_;
    int applied_ = -1; // -1 none yet, 0 wide, 1 portrait
};
