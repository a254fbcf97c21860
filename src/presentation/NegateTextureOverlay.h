#pragma once
// Marks its object as a negating area of the dual overlay: while switched on, its renderer is drawn into
// the overlay's negate mask in its draw group (early, normal, late).
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Renderer;
}

enum class NegateTextureTime { Early = 0, Normal = 1, Late = 2 };

class NegateTextureOverlay : public engine::Component {
public:
    NegateTextureTime drawTime = NegateTextureTime::Normal;
    bool notRenderedOnMobile = false;

    engine::Renderer* Renderer() const;
    const engine::Material& Material() const { return material_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Renderer> renderer_;
    engine::Material material_;
};
