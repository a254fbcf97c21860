#pragma once
// A walker that crosses the tiles of a sliding grid one after another, playing a walk animation for each
// direction, then returns to idle.
#include "core/Direction.h"
#include "input/ObjectController.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class IC_Swipe_PuzzlePiece;

class OC_FollowPath : public ObjectController {
public:
    // What the walker reads of a tile: its kind and the local position it sits at.
    struct Tile {
        std::string tile_name;
        engine::Vector3 targetPosition;
    };

    Direction dir = Direction::None;
    float spr_width = 0.2f;
    float spr_height = 0.1f;
    float vel = 0.8f;
    engine::Vector3 originalPosition{};
    engine::Vector3 previousPosition{};
    float originalVel = 0.8f;

    void Awake() override;

    void FollowPath(const std::vector<IC_Swipe_PuzzlePiece*>& pieces);
    // The same walk over tiles given by value (stages and tools that lay out a path themselves).
    void FollowTiles(std::vector<Tile> tiles);
    void ReturnOriginalPosition();

private:
    // A tile read when the walker reaches it; empty when the tile is gone.
    using TileSource = std::function<std::optional<Tile>()>;
    void startWalk(std::vector<TileSource> tiles);
    engine::Routine walk(std::vector<TileSource> tiles);
    void play(const char* state);
};
