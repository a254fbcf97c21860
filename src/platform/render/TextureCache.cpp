/*
 * Maps names to textures, filled from image files by get() or from pixels in memory by add(). Both
 * store a null entry on failure, so a known name is answered from the map.
 */
#include "platform/render/TextureCache.h"

#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"

namespace engine {

TextureCache::TextureCache(RenderDevice& device) : device_(device) {}

TextureCache::~TextureCache() = default;

const Texture* TextureCache::get(const std::string& path) {
    // Finding the entry is enough: a null one returns nullptr here without a new load.
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second.get();
    Image img;
    std::string err;
    std::unique_ptr<Texture> tex;
    if (!img.loadPNG(path, &err)) {
        device_.log().error("render: cannot load image " + path + ": " + err);
    } else {
        Texture t = device_.createTexture(img);
        if (t.valid()) tex = std::make_unique<Texture>(std::move(t));
    }
    // Each texture has its own heap allocation, so rehashing the map leaves handed-out pointers
    // intact.
    return textures_.emplace(path, std::move(tex)).first->second.get();
}

const Texture* TextureCache::add(const std::string& name, const Image& image) {
    Texture t = device_.createTexture(image);
    std::unique_ptr<Texture>& slot = textures_[name];
    slot = t.valid() ? std::make_unique<Texture>(std::move(t)) : nullptr;
    return slot.get();
}

bool TextureCache::contains(const std::string& path) const {
    // Also true for a path whose load failed.
    return textures_.count(path) != 0;
}

} // namespace engine
