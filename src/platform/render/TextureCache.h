#pragma once
// Loads images (PNG through SDL_image) into textures once per path and hands out the same texture after.
// A path that fails to load is logged once and then answers nullptr without touching the disk again.
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class RenderDevice;
class Image;

class TextureCache {
public:
    explicit TextureCache(RenderDevice& device);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an image file; nullptr when it cannot be loaded. Pointers stay valid until clear().
    const Texture* get(const std::string& path);
    // Registers pixels made in code under a name, replacing an earlier one of that name.
    const Texture* add(const std::string& name, const Image& image);
    bool contains(const std::string& path) const;
    size_t size() const { return textures_.size(); }
    void clear() { textures_.clear(); }

private:
    RenderDevice& device_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_; // null entry: a failed load
};

} // namespace engine
