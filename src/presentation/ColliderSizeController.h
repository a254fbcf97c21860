#pragma once
// At creation, enlarges a list of box colliders by `addsize` (bigger touch areas), then removes itself.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class BoxCollider2D;
}

class ColliderSizeController : public engine::Component {
public:
    engine::Vector2 addsize{};
    std::vector<engine::Ref<engine::BoxCollider2D>> colls;
    void Awake() override;
};
