/*
 * Registers the icon entry's fields by name, so the icons list of a chart can be filled from data.
 */
#include "puzzles/ChartIconPairment.h"

#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"

void ChartIconPairment::Reflect(engine::StructFields<ChartIconPairment>& fields) {
    fields.field("instrumentEnum", &ChartIconPairment::instrumentEnum)
        .field("chartInstrumentIcon", &ChartIconPairment::chartInstrumentIcon)
        .field("offset", &ChartIconPairment::offset);
}
