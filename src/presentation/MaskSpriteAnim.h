#pragma once
// Animates a sprite mask through a list of sprites, one every `vel` seconds, looping unless told not to;
// it starts again from the first sprite each time it is switched on. The mask is the sprite renderer whose
// image shapes the masked area.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

class MaskSpriteAnim : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> mask;
    bool loop = true;
    std::vector<std::string> sprites;
    float vel = 0.07f;

    void OnEnable() override;

private:
    engine::Routine Animate();
};
