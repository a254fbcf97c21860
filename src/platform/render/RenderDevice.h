#pragma once
// Owns the SDL renderer and what it draws into: a resizable window, a hidden window for headless runs, or a
// surface for the software renderer. Gives the output size, presenting, pixel read-back, screenshots and
// render targets (a camera draws into a texture that a sprite samples later).
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

class Log;
class Image;

enum class RenderMode {
    Window,   // a visible, resizable window with the opengl renderer
    Headless, // a hidden window on the offscreen video driver, opengl renderer; software if GL is missing
    Software, // the software renderer on a surface in memory
};

struct RenderDeviceOptions {
    RenderMode mode = RenderMode::Headless;
    int width = 160;
    int height = 90;
    std::string title = "Velun";
};

class RenderDevice {
public:
    explicit RenderDevice(Log& log);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // False (with a log line) when no renderer could be made; the device then stays closed.
    bool open(const RenderDeviceOptions& options);
    void close();
    bool isOpen() const { return renderer_ != nullptr; }

    // The mode that actually runs: Software after a headless fallback.
    RenderMode mode() const { return mode_; }
    bool isSoftware() const { return mode_ == RenderMode::Software; }
    // "opengl" or "software".
    const std::string& driverName() const { return driver_; }
    // Whether the renderer takes composed blend modes (the GL one does, the software one does not).
    bool supportsCustomBlend() const { return customBlend_; }

    // The framebuffer in pixels; in a window this follows resizes (and high-DPI scaling).
    int width() const;
    int height() const;
    // Size of what is drawn into now: the current target, or the framebuffer.
    int targetWidth() const;
    int targetHeight() const;

    void clear(Color c);
    // Shows the frame. Read pixels before this: a presented GL back buffer is undefined.
    void present();

    // Reads the whole current target into `out` (resized to fit).
    bool readPixels(Image& out);
    // Reads a rectangle of the current target as tightly packed RGBA rows.
    bool readPixels(int x, int y, int w, int h, uint8_t* rgba);
    bool savePNG(const std::string& path);

    Texture createTexture(const Image& image);
    Texture createTarget(int w, int h);
    // An RGBA texture whose pixels are replaced often (SDL_UpdateTexture), e.g. read-back results.
    Texture createStreamingTexture(int w, int h);
    // Subsequent drawing goes into `target` until resetTarget(); keep it alive meanwhile. Fails (logged) for
    // a texture that is not a render target.
    bool setTarget(const Texture& target);
    void resetTarget();
    const Texture* target() const { return target_; }

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    // The software renderer's screen in memory (null on GL); its pixels are current after SDL_RenderFlush.
    SDL_Surface* surface() const { return surface_; }
    Log& log() const { return log_; }

private:
    bool openGL(const RenderDeviceOptions& options, bool visible);
    bool openSoftware(const RenderDeviceOptions& options);
    // One triangle drawn and cleared away, so that the driver sets itself up while the device opens.
    void warmUp();
    Texture wrap(struct SDL_Texture* t, int w, int h, bool target);

    Log& log_;
    RenderMode mode_ = RenderMode::Headless;
    std::string driver_;
    bool customBlend_ = false;
    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    const Texture* target_ = nullptr;
    // Textures hold a weak link to this; once it is gone they know the renderer already freed them.
    std::shared_ptr<int> life_;
    // GL sync objects that keep a window's frames from queueing up (see present()); null without them.
    struct FramePacing;
    std::unique_ptr<FramePacing> pacing_;
};

} // namespace engine
