/*
 * Sorts only the newly added slots, then merges them into the sorted front.
 */
#include "platform/scene/PassOrder.h"

#include <algorithm>

namespace engine {

void PassOrder::merge() {
    if (sorted_ == slots_.size()) return;
    auto before = [](const Slot& a, const Slot& b) {
        // Creation order breaks ties: (0, 7) comes before (1, 2) and (1, 5).
        return a.order != b.order ? a.order < b.order : a.creation < b.creation;
    };
    auto mid = slots_.begin() + static_cast<long>(sorted_);
    std::sort(mid, slots_.end(), before);
    std::inplace_merge(slots_.begin(), mid, slots_.end(), before);
    sorted_ = slots_.size();
}

} // namespace engine
