/*
 * Keeps the latest raised names in a ring indexed by a running count, and passes each name on to
 * the observers in the order they registered.
 */
#include "platform/core/EventTrace.h"

#include <algorithm>

namespace engine {

void EventTrace::raised(std::string_view name) {
    // assign() reuses the slot's buffer, so a steady stream of short names does not allocate.
    ring_[static_cast<size_t>(count_ % kKept)].assign(name);
    // Counted before the observers run, so one that calls recent() already finds this name.
    ++count_;
    for (size_t i = 0; i < observers_.size(); ++i)
        observers_[i].second(name);
}

std::vector<std::string> EventTrace::recent() const {
    std::vector<std::string> out;
    // After 11 raises first is 3, so slots 3 to 7 are read, then 0 to 2.
    long long first = count_ > static_cast<long long>(kKept) ? count_ - static_cast<long long>(kKept) : 0;
    for (long long i = first; i < count_; ++i)
        out.push_back(ring_[static_cast<size_t>(i % kKept)]);
    return out;
}

int EventTrace::observe(std::function<void(std::string_view)> f) {
    observers_.emplace_back(nextId_, std::move(f));
    return nextId_++;
}

void EventTrace::unobserve(int id) {
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [id](auto& p) { return p.first == id; }),
        observers_.end());
}

} // namespace engine
