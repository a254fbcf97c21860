/*
 * Reads values of a parsed nlohmann::json tree through the untyped pointer a DataNode carries. A
 * node owns only its path text, so the parsed tree must outlive every node taken from it. The
 * as...() readers return false, zero or an empty string for a value of another kind, so callers
 * that must tell the difference ask the is...() tests first.
 */
#include "platform/data/DataNode.h"
#include "platform/data/JsonText.h"

#include <nlohmann/json.hpp>

namespace engine {

using json = nlohmann::json;
static const json& J(const void* p) {
    return *static_cast<const json*>(p);
}

bool DataNode::isNull() const {
    return J(json_).is_null();
}
bool DataNode::isBool() const {
    return J(json_).is_boolean();
}
bool DataNode::isNumber() const {
    return J(json_).is_number();
}
bool DataNode::isInteger() const {
    return J(json_).is_number_integer();
}
bool DataNode::isString() const {
    return J(json_).is_string();
}
bool DataNode::isArray() const {
    return J(json_).is_array();
}
bool DataNode::isObject() const {
    return J(json_).is_object();
}

bool DataNode::asBool() const {
    return isBool() && J(json_).get<bool>();
}
// Accepts any number and drops a fraction: 2.9 reads as 2.
long long DataNode::asInt() const {
    return isNumber() ? J(json_).get<long long>() : 0;
}
double DataNode::asDouble() const {
    return isNumber() ? J(json_).get<double>() : 0.0;
}
std::string DataNode::asString() const {
    return isString() ? J(json_).get<std::string>() : std::string();
}

size_t DataNode::size() const {
    const json& j = J(json_);
    return (j.is_array() || j.is_object()) ? j.size() : 0;
}

// The value must be an array and `i` below size(); the index is not checked here.
DataNode DataNode::at(size_t i) const {
    return DataNode(&J(json_)[i], path_ + "/" + std::to_string(i));
}

bool DataNode::has(std::string_view key) const {
    const json& j = J(json_);
    return j.is_object() && j.find(key) != j.end();
}

// Call only when has(key) is true: the iterator found is dereferenced without a test for the end.
DataNode DataNode::get(std::string_view key) const {
    return DataNode(&*J(json_).find(key), path_ + "/" + JsonText::pointerToken(key));
}

std::vector<std::string> DataNode::keys() const {
    std::vector<std::string> out;
    if (J(json_).is_object())
        for (auto it = J(json_).begin(); it != J(json_).end(); ++it)
            out.push_back(it.key());
    return out;
}

std::string DataNode::dump() const {
    return J(json_).dump();
}

std::string DataNode::kindName() const {
    return JsonText::kindName(J(json_));
}

} // namespace engine
