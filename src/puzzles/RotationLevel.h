#pragma once
// The strict form of a rotation puzzle level file ("Levels/RotationPieces/level_N"): the board's height and
// width, and for every cell, row by row, [colour number, clockwise taps that solve it].
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RotationLevel {
    static constexpr int kMaxCells = 1024;

    int height = 0;
    int width = 0;
    std::vector<int> colors; // height * width colour numbers, row by row

    // The level, or nothing with every error of the file ("file: /json/path: reason") appended.
    static std::optional<RotationLevel> Parse(std::string_view text, const std::string& file,
                                              std::vector<std::string>& errors);
};
