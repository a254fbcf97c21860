#pragma once
// Named layers (up to 32): objects carry a layer index; physics queries take a mask of layer bits. The
// names come from the assets' "Settings/Layers" file.
#include <array>
#include <string>
#include <string_view>

namespace engine {

class Log;

class Layers {
public:
    explicit Layers(Log& log);
    void setName(int index, std::string name);
    // -1 and a log line for an unknown name.
    int NameToLayer(std::string_view name) const;
    // Bits of every named layer; an unknown name adds nothing and writes a log line.
    int GetMask(std::initializer_list<std::string_view> names) const;
    const std::string& LayerToName(int index) const;
    // Without logging, for loaders that report their own error.
    int find(std::string_view name) const;

private:
    Log& log_;
    std::array<std::string, 32> names_;
};

} // namespace engine
