/*
 * Frees or hands over the SDL texture a Texture owns. Destruction and move assignment both go
 * through release(), which destroys the handle only while the life_ token still lives.
 */
#include "platform/render/Texture.h"

#include <SDL.h>

#include <utility>

namespace engine {

Texture::~Texture() {
    release();
}

Texture::Texture(Texture&& o) noexcept
    : texture_(std::exchange(o.texture_, nullptr)), width_(o.width_), height_(o.height_), target_(o.target_),
      life_(std::move(o.life_)) {}

Texture& Texture::operator=(Texture&& o) noexcept {
    // Without this test, self-assignment would destroy the texture it is about to keep.
    if (this != &o) {
        release();
        texture_ = std::exchange(o.texture_, nullptr);
        width_ = o.width_;
        height_ = o.height_;
        target_ = o.target_;
        life_ = std::move(o.life_);
    }
    return *this;
}

void Texture::release() {
    if (texture_ && !life_.expired()) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    life_.reset();
}

void Texture::setSmooth(bool linear) {
    if (valid()) SDL_SetTextureScaleMode(texture_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

} // namespace engine
