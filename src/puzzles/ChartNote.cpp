/*
 * Registers a note's fields by name, so chartNotes can be filled from data.
 */
#include "puzzles/ChartNote.h"

#include "platform/data/Registry.h"

void ChartNote::Reflect(engine::StructFields<ChartNote>& fields) {
    fields.field("instrument", &ChartNote::instrument)
        .field("normalizedTime", &ChartNote::normalizedTime)
        .field("sfxNote", &ChartNote::sfxNote);
}
