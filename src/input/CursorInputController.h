#pragma once
// One touch marker: a short-lived ring (with a dot in its centre for touch input) left where the player
// touched. Its own animation fades it out and then hands it back to the pool by calling `Desactivate`.
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Animator;
class SpriteRenderer;
namespace ui {
class Image;
}
} // namespace engine

class CursorInputController : public engine::Component {
public:
    bool isActive = false;

    void Awake() override;
    void OnEnable() override;

    void UpdateColor(engine::Color newColor);
    void Show(bool isTrueInteraction);
    void ShowWithDot(bool isTrueInteraction);
    void StopShow();
    void Desactivate();

    engine::SpriteRenderer* Spr() const;
    engine::ui::Image* Img() const;
    engine::ui::Image* ImgChild() const;
    engine::Animator* Anim() const;

private:
    void show(bool isTrueInteraction, bool withDot);

    engine::Ref<engine::SpriteRenderer> spr;
    engine::Ref<engine::ui::Image> img;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::ui::Image> img_child;
};
