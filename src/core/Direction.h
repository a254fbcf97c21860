#pragma once
// A single direction of a drag or swipe, or a set of allowed ones (HorizontalSides, FourSides, ...).
enum class Direction {
    None = 0,
    Up = 1,
    Down = 2,
    Right = 3,
    Left = 4,
    HorizontalSides = 5,
    VerticalSides = 6,
    FourSides = 7,
    All = 8
};
