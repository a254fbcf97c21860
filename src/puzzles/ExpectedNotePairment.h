#pragma once
// A note of a built chart: the instrument the player must press and the icon that shows the note.
#include "platform/scene/Ref.h"
#include "puzzles/DDRInstrument.h"

class ChartNoteController;

struct ExpectedNotePairment {
    DDRInstrument instrumentEnum = DDRInstrument::None;
    engine::Ref<ChartNoteController> noteController;

    ExpectedNotePairment(DDRInstrument instrument, ChartNoteController* controller);
};
