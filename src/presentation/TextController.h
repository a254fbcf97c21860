#pragma once
// A story text in the world: shows its localised text in the current language's font, fades in when the
// stage asks (touchable from alpha 0.4), pulses its size while it is shown, and fades out when the player
// touches it. Its "txtAppDone" and "txtDisappDone" events let the stage chain the next step.
#include "input/InteractableController.h"
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <string>

namespace engine {
class TextMesh;
class Collider2D;
} // namespace engine

class TextController : public InteractableController {
public:
    bool isEventKey_TxtAppearDone = false;
    bool isEventKey_TxtDissappearDone = false;
    engine::Ref<engine::TextMesh> textMesh;
    engine::Ref<engine::Collider2D> coll;
    engine::Color textColor;
    int originalFontSize = 0;
    std::string id_text;
    bool disappearCursor = true;
    float vel = 0.005f;
    bool beginWithOpacity = true;
    float vel_dis = 0.005f;
    bool doAnimFontSize = true;
    bool animFontSize = false;
    std::string layer_name = "Player";
    int layer = -1;
    engine::Routine appearTextRoutine;
    std::string sfx_clicked;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    using InteractableController::Input_Down;

    void TriggerAppearTextAnimation();
    void TriggerDisappearText();
    void GetFont();
    void PingPong();
    void PingPong_Size();

    engine::Routine AppearTextAnimation();
    engine::Routine DisappearTextAnimation();

    // 1 shifted left by a layer index taken modulo 32, computed unsigned so that a missing layer (-1) gives
    // the top bit instead of undefined behaviour.
    static int SortingBit(int layerIndex);

private:
    void writeColor();
    float alpha() const;
    void setInteraction(bool allow) const;
    void raise(std::string_view key) const;
};
