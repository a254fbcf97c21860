#pragma once
// Slots of live engine objects, each with a generation, so weak handles can tell a live target from a
// destroyed one whose slot was reused.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 never names a live object
    friend bool operator==(Handle, Handle) = default;
};

class HandleTable {
public:
    HandleTable();
    Handle add(Object* object);
    void remove(Handle h);
    Object* get(Handle h) const {
        if (h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    size_t liveCount() const { return live_; }

private:
    struct Slot {
        uint32_t generation = 1;
        Object* object = nullptr;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

} // namespace engine
