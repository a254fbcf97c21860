#pragma once
// A tile of a sliding grid: a swipe asks the stage where the tile goes and slides it there, telling the
// stage when it arrives. The tiles of the moves made so far can be shown as faint markers while the tile
// is pressed, and the tile can be put back at its start.
#include "input/IC_Swipe.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

class IC_Swipe_PuzzlePiece : public IC_Swipe {
public:
    static constexpr int INF = 10000;

    std::string tile_name = "TileRed";
    int swipesAvailable = 10000;
    engine::Vector3 targetPosition{};
    engine::Vector2 gridLocation{};
    int width = 0;
    int heigth = 0;
    // Scene-set; read through Active().
    bool active = true;

    void Awake() override;
    void Start() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    using IC_Swipe::Input_Down;
    void Input_Up() override;
    void Swipe_Fail(engine::Vector2 swipeDirection) override;
    void Swipe_Right() override;
    void Swipe_Left() override;
    void Swipe_Up() override;
    void Swipe_Down() override;
    virtual void Reload();

    // Slides the tile to a local position of the caller's choosing.
    void MoveTo(engine::Vector3 localPosition);
    void Show();
    void Hide();
    void ShowPreviousMoves();
    void HidePreviousMoves();

    int SwipesAvailable() const { return swipesAvailable; }
    void SwipesAvailable(int value) { swipesAvailable = value; }
    bool Active() const { return active; }
    engine::Vector2 OriginalGridLocation() const { return originalgridLocation; }
    void OriginalGridLocation(engine::Vector2 value) { originalgridLocation = value; }
    engine::Vector3 OriginalPosition() const { return originalPosition; }
    std::vector<engine::Ref<IC_Swipe_PuzzlePiece>>& Previous_moves() { return previous_moves; }
    int Width() const { return width; }
    int Height() const { return heigth; }
    engine::SpriteRenderer* SprRenderer() const;

protected:
    engine::Vector2 originalgridLocation{};
    // The tile's own start (a local position), apart from the world start the swipe base keeps.
    engine::Vector3 originalPosition{};
    engine::Ref<engine::SpriteRenderer> sprRenderer;
    std::vector<engine::Ref<IC_Swipe_PuzzlePiece>> previous_moves;

private:
    void slideFor(Direction dir);
    void startSlide();
    engine::Routine Slide();
    void setAlpha(float alpha);
    void setSortingOrder(int order);

    engine::Routine sliding;
};
