/*
 * Maps layer names to indices from 0 to 31 and to mask bits, using a table that starts with five
 * names and can be changed by index.
 */
#include "platform/data/Layers.h"

#include "platform/core/Log.h"

namespace engine {

Layers::Layers(Log& log) : log_(log) {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void Layers::setName(int index, std::string name) {
    if (index >= 0 && index < 32) names_[static_cast<size_t>(index)] = std::move(name);
}

int Layers::find(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

int Layers::NameToLayer(std::string_view name) const {
    int i = find(name);
    if (i < 0) log_.warn("unknown layer \"" + std::string(name) + "\"");
    return i;
}

int Layers::GetMask(std::initializer_list<std::string_view> names) const {
    int mask = 0;
    for (auto n : names) {
        int i = NameToLayer(n);
        // Bit i stands for layer i: "Water" (4) and "UI" (5) give 16 | 32 = 48.
        if (i >= 0) mask |= 1 << i;
    }
    return mask;
}

const std::string& Layers::LayerToName(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    return (index >= 0 && index < 32) ? names_[static_cast<size_t>(index)] : empty;
}

} // namespace engine
