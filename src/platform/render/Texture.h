#pragma once
// A texture on the renderer that made it: a loaded image or a render target. Owns its SDL texture and frees
// it, unless the renderer has gone first (it then took its textures with it). Move-only.
#include <memory>
#include <utility>

struct SDL_Texture;

namespace engine {

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    bool valid() const { return texture_ != nullptr && !life_.expired(); }
    explicit operator bool() const { return valid(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Render targets can be drawn into (RenderDevice::setTarget) and then sampled like any image.
    bool isTarget() const { return target_; }
    // Linear filtering when scaled (the default), or nearest for crisp pixels.
    void setSmooth(bool linear);
    SDL_Texture* sdl() const { return valid() ? texture_ : nullptr; }

private:
    friend class RenderDevice;
    Texture(SDL_Texture* t, int w, int h, bool target, std::weak_ptr<void> life)
        : texture_(t), width_(w), height_(h), target_(target), life_(std::move(life)) {}
    void release();

    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool target_ = false;
    std::weak_ptr<void> life_;
};

} // namespace engine
