#include "platform/scene/HandleTable.h"

namespace engine {

HandleTable::HandleTable() {
    slots_.reserve(1024);
    free_.reserve(1024);
    slots_.push_back({}); // index 0 stays empty so a default handle never resolves
}

Handle HandleTable::add(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
        // Every slot may come free at once: room for them now, so that destroying never allocates.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    slots_[index].object = object;
    ++live_;
    return {index, slots_[index].generation};
}

void HandleTable::remove(Handle h) {
    if (h.index == 0 || h.index >= slots_.size() || slots_[h.index].generation != h.generation) return;
    Slot& s = slots_[h.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(h.index);
    --live_;
}

} // namespace engine
