#pragma once
// Which icon a bar chart clones for the notes of one instrument, and how far from the note's place on the
// bar it sits.
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "puzzles/DDRInstrument.h"

namespace engine {
class SceneObject;
template <class S> class StructFields;
} // namespace engine

struct ChartIconPairment {
    DDRInstrument instrumentEnum = DDRInstrument::None;
    engine::Ref<engine::SceneObject> chartInstrumentIcon;
    engine::Vector2 offset{};
    static void Reflect(engine::StructFields<ChartIconPairment>& fields);
};
