#pragma once
// Named conditions the game registers ("interaction allowed") so that input scripts can wait on them.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Predicates {
public:
    void add(std::string name, std::function<bool()> test) { tests_[std::move(name)] = std::move(test); }
    void remove(std::string_view name) {
        auto it = tests_.find(name);
        if (it != tests_.end()) tests_.erase(it);
    }
    bool has(std::string_view name) const { return tests_.find(name) != tests_.end(); }
    // False for an unknown name.
    bool test(std::string_view name) const {
        auto it = tests_.find(name);
        return it != tests_.end() && it->second && it->second();
    }

private:
    std::map<std::string, std::function<bool()>, std::less<>> tests_;
};

} // namespace engine
