/*
 * Holds RGBA pixels in one tightly packed buffer and moves them to and from PNG files through SDL
 * surfaces. Loading converts whatever SDL_image decoded to the buffer's byte order, resizes, then
 * copies the rows in; saving wraps the buffer in a surface without copying it. Both return false
 * on failure and fill the error text when the caller passed one.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

namespace engine {

Image::Image(int width, int height, uint32_t fillRgba) {
    resize(width, height);
    // The colour is packed as 0xRRGGBBAA, so 0xFF800040 gives the bytes 255, 128, 0, 64.
    const uint8_t px[4] = {static_cast<uint8_t>(fillRgba >> 24), static_cast<uint8_t>(fillRgba >> 16),
                           static_cast<uint8_t>(fillRgba >> 8), static_cast<uint8_t>(fillRgba)};
    for (size_t i = 0; i < pixels_.size(); i += 4)
        std::memcpy(&pixels_[i], px, 4);
}

void Image::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = at(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

void Image::resize(int width, int height) {
    // A negative size becomes 0, which makes the image empty and its buffer zero bytes long.
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
}

bool Image::loadPNG(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return false;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which is what at()
    // and setPixel rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return false;
    }
    resize(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface may pad its rows, so its pitch can exceed the image's
    // width * 4.
    for (int y = 0; y < height_; ++y)
        std::memcpy(at(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(pitch()));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::savePNG(const std::string& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "the image is empty";
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code only keeps this from throwing; if the folder could not be made, the save
    // below fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // SDL only reads through the pointer here, but its API is not const.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                        32, pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = IMG_GetError();
        return false;
    }
    return true;
}

} // namespace engine
