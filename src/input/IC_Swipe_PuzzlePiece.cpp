/*
 * Slides a tile towards a local position chosen by the stage or given to MoveTo, and reports the
 * arrival through the object controller. The handlers write targetPosition, the Slide routine
 * reads it afresh every frame, and Input_Up snaps to it when no swipe was made. A press also
 * raises the tile's sorting order and shows the tiles in previous_moves until release.
 */
#include "input/IC_Swipe_PuzzlePiece.h"

#include "core/StageBaseController.h"
#include "input/ObjectController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/render/SpriteRenderer.h"

void IC_Swipe_PuzzlePiece::Awake() {
    IC_Swipe::Awake();
    targetPosition = transform().localPosition();
    // This is the class's own field, which hides the base's of the same name; the base's copy
    // stays as IC_Swipe::Awake left it.
    originalPosition = targetPosition;
    previous_moves.clear();
    sprRenderer = GetComponent<engine::SpriteRenderer>();
}

void IC_Swipe_PuzzlePiece::Start() {}

engine::SpriteRenderer* IC_Swipe_PuzzlePiece::SprRenderer() const {
    return sprRenderer.get();
}

void IC_Swipe_PuzzlePiece::setSortingOrder(int order) {
    if (engine::SpriteRenderer* s = sprRenderer.get()) s->sortingOrder = order;
}

void IC_Swipe_PuzzlePiece::setAlpha(float alpha) {
    if (engine::SpriteRenderer* s = sprRenderer.get()) s->color.a = alpha;
}

void IC_Swipe_PuzzlePiece::Input_Down(engine::Vector3 p) {
    IC_Swipe::Input_Down(p);
    setSortingOrder(3); // the pressed tile is drawn above its neighbours
    ShowPreviousMoves();
}

void IC_Swipe_PuzzlePiece::Input_Up() {
    IC_Swipe::Input_Up();
    // If a slide is still running, the jump leaves it no distance to cover, so its next step
    // reports the arrival.
    if (!hasBeenSwiped) transform().setLocalPosition(targetPosition);
    HidePreviousMoves();
    setSortingOrder(0);
}

// The count is compared as a signed 64-bit number, so a negative swipesAvailable never matches.
void IC_Swipe_PuzzlePiece::Swipe_Fail(engine::Vector2 v) {
    // A tile with moves left never shakes: only one that has used them all says no.
    if (static_cast<long long>(previous_moves.size()) == swipesAvailable) IC_Swipe::Swipe_Fail(v);
}

void IC_Swipe_PuzzlePiece::slideFor(Direction dir) {
    // Without a stage the target stays as it was, but the slide still starts and still reports
    // once the tile is there.
    if (StageBaseController* stage = StageBaseController::Instance.get())
        targetPosition = stage->Swipe_Puzzle(this, dir);
    startSlide();
}

void IC_Swipe_PuzzlePiece::Swipe_Right() {
    slideFor(Direction::Right);
}
void IC_Swipe_PuzzlePiece::Swipe_Left() {
    slideFor(Direction::Left);
}
void IC_Swipe_PuzzlePiece::Swipe_Up() {
    slideFor(Direction::Up);
}
void IC_Swipe_PuzzlePiece::Swipe_Down() {
    slideFor(Direction::Down);
}

void IC_Swipe_PuzzlePiece::MoveTo(engine::Vector3 localPosition) {
    targetPosition = localPosition;
    startSlide();
}

void IC_Swipe_PuzzlePiece::startSlide() {
    // One slide at a time: a new target replaces the old one, and only the last arrival is reported.
    if (sliding.valid() && !sliding.done()) StopCoroutine(sliding);
    sliding = StartCoroutine(Slide());
}

engine::Routine IC_Swipe_PuzzlePiece::Slide() {
    ShowPreviousMoves();
    for (;;) {
        engine::Vector3 local = transform().localPosition();
        // The tile ends within 0.00001 of its target, not exactly on it. A slide stopped before
        // this point makes no report.
        if ((local - targetPosition).magnitude() < 0.00001f) {
            if (::ObjectController* oc = objectController.get()) oc->Swipe_DoAction();
            co_await engine::NextFrame{};
            co_return;
        }
        // Each frame covers a share of the distance left, so the tile slows as it nears. At 60
        // frames a second the share is 8/60, about 0.13, and a distance of 1 takes about 81 frames
        // to close.
        transform().setLocalPosition(
            engine::Vector3::Lerp(local, targetPosition, engine().time().deltaTime() * 8));
        co_await engine::NextFrame{};
    }
}

void IC_Swipe_PuzzlePiece::Show() {
    setAlpha(0.8f);
}

void IC_Swipe_PuzzlePiece::Hide() {
    setAlpha(0);
}

// Only the alpha of the tiles changes. This class reads and clears the list but adds nothing to
// it; Previous_moves() hands it out by reference.
void IC_Swipe_PuzzlePiece::ShowPreviousMoves() {
    for (auto& move : previous_moves)
        if (IC_Swipe_PuzzlePiece* tile = move.get()) tile->Show();
}

void IC_Swipe_PuzzlePiece::HidePreviousMoves() {
    for (auto& move : previous_moves)
        if (IC_Swipe_PuzzlePiece* tile = move.get()) tile->Hide();
}

void IC_Swipe_PuzzlePiece::Reload() {
    if (sliding.valid() && !sliding.done()) StopCoroutine(sliding); // a slide under way would report later
    gridLocation = originalgridLocation;
    targetPosition = originalPosition;
    transform().setLocalPosition(originalPosition);
    previous_moves.clear();
    // Only this one name is turned back; any other survives the reload.
    if (tile_name == "TileGreen_Destiny") tile_name = "TileGreen";
}

VELUN_REGISTER_TYPE(IC_Swipe_PuzzlePiece, IC_Swipe) {
    type.field("tile_name", &IC_Swipe_PuzzlePiece::tile_name)
        .field("swipesAvailable", &IC_Swipe_PuzzlePiece::swipesAvailable)
        .field("active", &IC_Swipe_PuzzlePiece::active)
        .field("gridLocation", &IC_Swipe_PuzzlePiece::gridLocation)
        .field("width", &IC_Swipe_PuzzlePiece::width)
        .field("heigth", &IC_Swipe_PuzzlePiece::heigth)
        .op("Reload", &IC_Swipe_PuzzlePiece::Reload)
        .op("Show", &IC_Swipe_PuzzlePiece::Show)
        .op("Hide", &IC_Swipe_PuzzlePiece::Hide)
        .op("ShowPreviousMoves", &IC_Swipe_PuzzlePiece::ShowPreviousMoves)
        .op("HidePreviousMoves", &IC_Swipe_PuzzlePiece::HidePreviousMoves);
}
