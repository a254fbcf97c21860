/*
 * Turns a level text into a RotationLevel or refuses it as a whole. The checks go from the
 * document to the sizes to the cells, and each stage relies on the one before, so a failed stage
 * returns at once; the cells are gone through to the end, to gather their errors in one run.
 */
#include "puzzles/RotationLevel.h"

#include "platform/data/DataNode.h"
#include "platform/data/JsonReader.h"
#include "platform/data/StrictJson.h"

#include <nlohmann/json.hpp>

std::optional<RotationLevel> RotationLevel::Parse(std::string_view text, const std::string& file,
                                                  std::vector<std::string>& errors) {
    std::string error;
    auto doc = engine::StrictJson::parse(text, file, error);
    if (!doc) {
        errors.push_back(error);
        return std::nullopt;
    }
    engine::JsonReader r(file, errors);
    const engine::DataNode root(doc.get(), "");
    RotationLevel level;
    if (!r.object(root, "an object {height, width, pieces}")) return std::nullopt;
    r.keys(root, {"height", "width", "pieces"});
    r.integerIn(root, "height", level.height, 1, kMaxCells, true);
    r.integerIn(root, "width", level.width, 1, kMaxCells, true);
    if (!r.ok()) return std::nullopt;
    // Both sides can keep to their own limit and still make too large a board: 1024 by 2 is 2048
    // cells.
    const long long cells = static_cast<long long>(level.height) * level.width;
    if (cells > kMaxCells) {
        r.fail(root, "a board of " + std::to_string(level.height) + " x " + std::to_string(level.width) +
                         " is larger than " + std::to_string(kMaxCells) + " cells");
        return std::nullopt;
    }
    if (!r.arrayAt(root, "pieces", true)) return std::nullopt;
    const engine::DataNode pieces = root.get("pieces");
    if (static_cast<long long>(pieces.size()) != cells) {
        r.fail(pieces,
               std::to_string(pieces.size()) + " entries for a board of " + std::to_string(cells) + " cells");
        return std::nullopt;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const engine::DataNode entry = pieces.at(i);
        if (!entry.isArray() || entry.size() < 1 || entry.size() > 2) {
            r.fail(entry, "expected [colour number, taps]");
            continue;
        }
        long long color = 0, taps = 0;
        r.integerIn(entry.at(0), color, -1, kMaxCells);
        // The taps may be left out; when given they are checked for 0 to 3 but not kept in the
        // level.
        if (entry.size() == 2) r.integerIn(entry.at(1), taps, 0, 3);
        level.colors.push_back(static_cast<int>(color));
    }
    // `colors` may lack a skipped cell or hold a number that failed its check, so the level is
    // handed out only if nothing failed.
    if (!r.ok()) return std::nullopt;
    return level;
}
