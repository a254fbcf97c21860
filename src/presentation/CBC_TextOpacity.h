#pragma once
// Lets an animation drive a world text's colour: the animated `color` is written to the text every frame.
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class TextMesh;
}

class CBC_TextOpacity : public engine::Component {
public:
    engine::Ref<engine::TextMesh> txtMesh;
    engine::Color color = engine::Color::white();

    void Start() override;
    void Update() override;
};
