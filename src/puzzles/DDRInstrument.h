#pragma once
// The six whistles of the closing musical game. An instrument's enumerator text names its note circle
// template ("Prefabs/DanceDanceEnd/Circles/Circle_" + text).
#include <string_view>

enum class DDRInstrument : int {
    None = 0,
    Whistle1 = 1,
    Whistle2 = 2,
    Whistle3 = 3,
    Whistle4 = 4,
    Whistle5 = 5,
    Whistle6 = 6
};

// "None", "Whistle1" ... "Whistle6"; "" for a value outside the enumeration.
std::string_view ToText(DDRInstrument instrument);
