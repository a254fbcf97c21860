#pragma once
// One note of a bar chart: the instrument to play, where its icon sits along the bar (0 start, 1 end) and
// the sound a right press plays.
#include "puzzles/DDRInstrument.h"

#include <string>

namespace engine {
template <class S> class StructFields;
}

struct ChartNote {
    DDRInstrument instrument = DDRInstrument::None;
    float normalizedTime = 0;
    std::string sfxNote;
    static void Reflect(engine::StructFields<ChartNote>& fields);
};
