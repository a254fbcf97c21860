#pragma once
// A named set of float, colour and texture properties read by a shader: the image effects (fades, the negate
// overlay) and renderers take their parameters from one. Textures are names (a render texture, a camera
// with a target, or an image resource path) resolved when drawn, so a material works without a renderer.
#include "platform/math/Color.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    // Which built-in pass reads the material ("Fade", "Negate"); empty for renderers' own materials.
    std::string shader;

    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name, int fallback = 0) const;
    void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
    Color GetColor(std::string_view name, Color fallback = Color::clear()) const;
    void SetTexture(std::string_view name, std::string texture) {
        textures_[std::string(name)] = std::move(texture);
    }
    // Empty when the property is not set.
    const std::string& GetTexture(std::string_view name) const;

    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
    bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
    bool HasTexture(std::string_view name) const { return textures_.find(name) != textures_.end(); }
    bool HasProperty(std::string_view name) const {
        return HasFloat(name) || HasColor(name) || HasTexture(name);
    }

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::string, std::less<>> textures_;
};

} // namespace engine
