#pragma once
// An RGBA image in memory (8 bits per channel, rows top to bottom): screenshots, golden references and pixels
// to upload as textures. Reads and writes PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height, uint32_t fillRgba = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    int pitch() const { return width_ * 4; }
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    // The four bytes R, G, B, A of a pixel; no bounds check.
    uint8_t* at(int x, int y) { return pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4; }
    const uint8_t* at(int x, int y) const {
        return pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    }
    void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    // Resizes and leaves the contents undefined; keeps the buffer when it is big enough.
    void resize(int width, int height);

    // Loads any format SDL_image reads; on failure returns false and sets `error`.
    bool loadPNG(const std::string& path, std::string* error = nullptr);
    // Creates missing parent folders.
    bool savePNG(const std::string& path, std::string* error = nullptr) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace engine
