#pragma once
// A tap on the game's event bus: the game reports every name it raises, so that input scripts can wait for
// one and the debug overlay can show the last few, without the engine knowing the bus.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class EventTrace {
public:
    static constexpr size_t kKept = 8;

    void raised(std::string_view name);
    // Names raised so far, oldest first (at most kKept).
    std::vector<std::string> recent() const;
    long long count() const { return count_; }
    // Called on every raise; returns an id for removal.
    int observe(std::function<void(std::string_view)> f);
    void unobserve(int id);

private:
    std::array<std::string, kKept> ring_;
    long long count_ = 0;
    std::vector<std::pair<int, std::function<void(std::string_view)>>> observers_;
    int nextId_ = 1;
};

} // namespace engine
