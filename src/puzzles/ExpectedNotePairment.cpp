/*
 * Builds the pairment where ChartNoteController is a complete type, since the header only declares
 * it.
 */
#include "puzzles/ExpectedNotePairment.h"

#include "puzzles/ChartNoteController.h"

ExpectedNotePairment::ExpectedNotePairment(DDRInstrument instrument, ChartNoteController* controller)
    : instrumentEnum(instrument), noteController(controller) {}
