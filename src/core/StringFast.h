#pragma once
// A reusable string builder: event names are formed in one buffer that keeps its capacity, instead of a
// fresh concatenation each time.
#include <cstddef>
#include <string>
#include <string_view>

class StringFast {
public:
    explicit StringFast(std::size_t capacity = 32) { buffer_.reserve(capacity); }

    StringFast& Set(std::string_view text) {
        buffer_.assign(text);
        return *this;
    }
    StringFast& Append(std::string_view text) {
        buffer_.append(text);
        return *this;
    }
    void Clear() { buffer_.clear(); }
    const std::string& ToString() const { return buffer_; }
    std::size_t capacity() const { return buffer_.capacity(); }

private:
    std::string buffer_;
};
