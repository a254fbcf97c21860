#pragma once
// A screen text of the game (menus, credits, the loading label): shows its localised text in the current
// language's font and sizes, and carries the loading label's colour operations (the label stays invisible
// until it pulses).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace engine {
struct Color;
namespace ui {
class Text;
}
} // namespace engine

class UITextController : public engine::Component {
public:
    std::string id_text;
    engine::Ref<engine::ui::Text> txt;

    void Awake() override;
    void Start() override;

    void GetFont();
    // Shows the text again in the current language, from the sizes it was authored with.
    void Refresh();

    void ChangeColor(engine::Color newColor);
    void ResetColor();
    void PingPong();

private:
    int baseFontSize_ = 0, baseMaxSize_ = 0;
    float baseLineSpacing_ = 1;
    std::string baseLanguage_;
};
