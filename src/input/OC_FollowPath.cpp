/*
 * Walks an object over a list of tiles in a coroutine, choosing one axis and animation per tile by
 * comparing it with the tile before. Both public entry points wrap their tiles as functions
 * returning an optional tile, so a single routine serves live pieces and fixed values alike. The
 * collider is off from the start of the walk until the routine's end. Speed carries over from tile
 * to tile and is either multiplied or restored after each one.
 */
#include "input/OC_FollowPath.h"

#include "core/StageBaseController.h"
#include "input/IC_Swipe_PuzzlePiece.h"
#include "input/InteractableController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace {

// Positions are compared to the hundredth (halves to even), so tiny drift never decides a direction.
float round2(float v) {
    // For example 1.004 becomes 1.00 and 1.006 becomes 1.01, so two positions that differ by less
    // than a hundredth usually compare as equal.
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}

} // namespace

// The start position and speed are captured here; walk judges its first direction from the one and
// falls back to the other after an ordinary tile.
void OC_FollowPath::Awake() {
    ObjectController::Awake();
    originalPosition = transform().localPosition();
    previousPosition = originalPosition;
    originalVel = vel;
}

void OC_FollowPath::FollowPath(const std::vector<IC_Swipe_PuzzlePiece*>& pieces) {
    std::vector<TileSource> tiles;
    tiles.reserve(pieces.size());
    // Each tile is read when the walker reaches it, so a tile that slid since the call is walked to where
    // it is now.
    for (IC_Swipe_PuzzlePiece* piece : pieces) {
        // The lambda holds a Ref instead of the raw pointer, so a piece destroyed during the walk
        // yields an empty tile.
        engine::Ref<IC_Swipe_PuzzlePiece> ref(piece);
        tiles.push_back([ref]() -> std::optional<Tile> {
            if (IC_Swipe_PuzzlePiece* p = ref.get()) return Tile{p->tile_name, p->targetPosition};
            return std::nullopt;
        });
    }
    startWalk(std::move(tiles));
}

// Each tile is copied into its own source, so later changes by the caller don't reach the walk.
void OC_FollowPath::FollowTiles(std::vector<Tile> tiles) {
    std::vector<TileSource> sources;
    sources.reserve(tiles.size());
    for (Tile& t : tiles)
        sources.push_back([t]() -> std::optional<Tile> { return t; });
    startWalk(std::move(sources));
}

// The collider goes off before the routine starts and only the routine's last steps turn it on
// again.
void OC_FollowPath::startWalk(std::vector<TileSource> tiles) {
    if (engine::Collider2D* c = coll()) c->setEnabled(false);
    StartCoroutine(walk(std::move(tiles)));
}

void OC_FollowPath::ReturnOriginalPosition() {
    transform().setLocalPosition(originalPosition);
}

void OC_FollowPath::play(const char* state) {
    // The walk animations live on the interactable's animator; a walker without one just moves.
    if (InteractableController* interactable = ic())
        if (engine::Animator* anim = interactable->Anim()) anim->Play(state);
}

// The list is taken by value so that the coroutine owns it across its waits, after the caller has
// returned.
engine::Routine OC_FollowPath::walk(std::vector<TileSource> tiles) {
    // The first direction is measured from the position stored in Awake, not from where the walker
    // stands now.
    previousPosition = originalPosition;
    for (size_t i = 0; i < tiles.size(); ++i) {
        std::optional<Tile> tile = tiles[i]();
        if (!tile) {
            engine().log().warn("OC_FollowPath " + name() + ": tile " + std::to_string(i) +
                                " is gone; skipped");
            // A skipped tile leaves previousPosition and vel as they were, so the next direction
            // is judged from the last tile that was walked.
            continue;
        }
        dir = Direction::None;
        if (tile->tile_name == "TileGreen_Destiny") {
            // The walker lands on the goal tile and pauses; the next segment is judged from the tile before.
            transform().setLocalPosition(tile->targetPosition);
            // The wait is 20 times the current frame's length, about a third of a second at 60
            // frames per second.
            co_await engine::WaitForSeconds{20 * engine().time().deltaTime()};
            continue;
        }
        const float fromX = round2(previousPosition.x), fromY = round2(previousPosition.y);
        const float toX = round2(tile->targetPosition.x), toY = round2(tile->targetPosition.y);
        engine::SpriteRenderer* sprite = spriteRenderer();
        // Horizontal difference is tested first, so a tile that differs in both axes is approached
        // along x only. A tile equal in both leaves dir at None and causes no movement.
        if (fromX < toX) {
            play("GoRight");
            dir = Direction::Right;
            if (sprite) sprite->flipX = false;
        } else if (fromX > toX) {
            play("GoLeft");
            dir = Direction::Left;
            if (sprite) sprite->flipX = true;
        } else if (fromY < toY) {
            play("GoUp");
            dir = Direction::Up;
        } else if (fromY > toY) {
            play("GoDown");
            dir = Direction::Down;
        }
        // The tile's own position is stored, not the walker's, which stops short of it; directions
        // therefore compare tile with tile.
        previousPosition = tile->targetPosition;

        // One step a frame along the walker's own axes; vertical steps are a little slower.
        auto step = [this](float dx, float dy) {
            transform().setPosition(transform().position() +
                                    transform().rotation() * engine::Vector3(dx, dy, 0));
        };
        auto local = [this] { return transform().localPosition(); };
        switch (dir) {
        case Direction::Right:
            // With toX at 2 and spr_width at 0.2, steps go on until the rounded local x passes
            // 1.8, so the walker halts about a sprite margin before the tile.
            while (round2(local().x) <= toX - spr_width) {
                step(vel * engine().time().deltaTime(), 0);
                co_await engine::NextFrame{};
            }
            break;
        case Direction::Left:
            while (round2(local().x) >= toX + spr_width) {
                step(-vel * engine().time().deltaTime(), 0);
                co_await engine::NextFrame{};
            }
            break;
        case Direction::Down:
            while (round2(local().y) >= toY + spr_height) {
                // Dividing by 1.1 brings a vel of 0.8 down to about 0.73 units per second.
                step(0, -vel * engine().time().deltaTime() / 1.1f);
                co_await engine::NextFrame{};
            }
            break;
        case Direction::Up:
            while (round2(local().y) <= toY - spr_height) {
                step(0, vel * engine().time().deltaTime() / 1.1f);
                co_await engine::NextFrame{};
            }
            break;
        default:
            break;
        }
        // Purple tiles speed the walker up, one after another compounding; any other tile calms it.
        vel = tile->tile_name == "TilePurple" ? vel * 4 : originalVel;
    }

    play("Idle");
    StageBaseController* stage = StageBaseController::Instance.get();
    // A won stage skips this pause, which otherwise lasts about a second at 60 frames per second.
    if (!(stage && stage->win)) co_await engine::WaitForSeconds{60 * engine().time().deltaTime()};
    play("Return");
    if (engine::Collider2D* c = coll()) c->setEnabled(true);
    co_await engine::NextFrame{};
}

VELUN_REGISTER_TYPE(OC_FollowPath, ObjectController) {
    type.field("dir", &OC_FollowPath::dir)
        .field("spr_width", &OC_FollowPath::spr_width)
        .field("spr_height", &OC_FollowPath::spr_height)
        .field("vel", &OC_FollowPath::vel)
        .op("ReturnOriginalPosition", &OC_FollowPath::ReturnOriginalPosition);
}
