#pragma once
// The path of an audio event in the bank ("event:/SFX/UI/Fail"), as scene data names it. A type of its own
// so that the loader knows such a field holds a bank event, and `velun --validate` can check each one; in
// data it is a plain string, and in code it reads as the string it holds.
#include <string>
#include <string_view>

namespace engine {

class AudioEventPath {
public:
    AudioEventPath() = default;
    AudioEventPath(std::string path) : path_(std::move(path)) {}
    AudioEventPath(const char* path) : path_(path) {}

    operator const std::string&() const { return path_; }
    operator std::string_view() const { return path_; }
    const std::string& str() const { return path_; }
    bool empty() const { return path_.empty(); }
    void clear() { path_.clear(); }

    bool operator==(std::string_view other) const { return path_ == other; }

private:
    std::string path_;
};

} // namespace engine
