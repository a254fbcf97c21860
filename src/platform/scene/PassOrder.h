#pragma once
// The components one per-frame pass visits, by (execution order, creation): sorted up to a mark, the ones
// added since after it, merged into place between passes so that nothing is sorted per frame.
#include "platform/scene/HandleTable.h"

#include <cstdint>
#include <vector>

namespace engine {

class PassOrder {
public:
    struct Slot {
        Handle handle;
        int order;
        uint64_t creation;
    };

    void reserve(size_t n) { slots_.reserve(n); }
    void add(Slot s) { slots_.push_back(s); }
    size_t size() const { return slots_.size(); }
    Handle operator[](size_t i) const { return slots_[i].handle; }

    // Keeps only the slots `keep` says yes to, in their order.
    template <class Keep> void retain(Keep keep) {
        size_t keptSorted = 0, out = 0;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!keep(slots_[i].handle)) continue;
            if (i < sorted_) ++keptSorted;
            slots_[out++] = slots_[i];
        }
        slots_.resize(out);
        sorted_ = keptSorted;
    }
    // Merges the slots added since the last call into place.
    void merge();

private:
    std::vector<Slot> slots_;
    size_t sorted_ = 0;
};

} // namespace engine
