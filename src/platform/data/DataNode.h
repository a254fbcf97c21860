#pragma once
// A read-only view of one value in a parsed data file, with its JSON path for error messages. It hides the
// JSON library from the headers that decode fields.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataNode {
public:
    DataNode(const void* json, std::string path) : json_(json), path_(std::move(path)) {}

    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    bool isInteger() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool asBool() const;
    long long asInt() const;
    double asDouble() const;
    std::string asString() const;

    size_t size() const;
    DataNode at(size_t i) const;
    bool has(std::string_view key) const;
    DataNode get(std::string_view key) const;
    std::vector<std::string> keys() const;

    const std::string& path() const { return path_; }
    // The value as compact JSON text, for labels in messages.
    std::string dump() const;
    // "number", "string", ... for messages.
    std::string kindName() const;
    const void* raw() const { return json_; }

private:
    const void* json_;
    std::string path_;
};

} // namespace engine
