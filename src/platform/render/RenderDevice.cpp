#include "platform/render/RenderDevice.h"

#include "platform/core/Log.h"
#include "platform/render/DriverAllocationScope.h"
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>

namespace engine {

namespace {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

int findDriver(const char* name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

SDL_BlendMode negateProbeMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

} // namespace

struct RenderDevice::FramePacing {
    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;
    GLsync last = nullptr; // the frame presented before

    // Fences come with GL 3.2 or GL_ARB_sync; without them a window paces itself by its swap alone.
    static std::unique_ptr<FramePacing> load() {
        if (!SDL_GL_ExtensionSupported("GL_ARB_sync")) return nullptr;
        auto p = std::make_unique<FramePacing>();
        p->fenceSync = reinterpret_cast<PFNGLFENCESYNCPROC>(SDL_GL_GetProcAddress("glFenceSync"));
        p->clientWaitSync =
            reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(SDL_GL_GetProcAddress("glClientWaitSync"));
        p->deleteSync = reinterpret_cast<PFNGLDELETESYNCPROC>(SDL_GL_GetProcAddress("glDeleteSync"));
        if (!p->fenceSync || !p->clientWaitSync || !p->deleteSync) return nullptr;
        return p;
    }
    // Waits until the frame before this one is drawn, so that at most two are in flight.
    void frameSubmitted() {
        GLsync fence = fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (last) {
            clientWaitSync(last, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000); // a lost context must not hang
            deleteSync(last);
        }
        last = fence;
    }
    void release() {
        if (last) deleteSync(last);
        last = nullptr;
    }
};

RenderDevice::RenderDevice(Log& log) : log_(log) {}

RenderDevice::~RenderDevice() {
    close();
}

bool RenderDevice::open(const RenderDeviceOptions& options) {
    close();
    // Batching lets SDL merge our many small geometry calls; we never touch GL state behind its back.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    bool ok = false;
    switch (options.mode) {
    case RenderMode::Window:
        ok = openGL(options, true);
        break;
    case RenderMode::Headless:
        ok = openGL(options, false);
        if (!ok) {
            log_.warn(std::string("render: opengl unavailable headless, using the software renderer (") +
                      SDL_GetError() + ")");
            ok = openSoftware(options);
        }
        break;
    case RenderMode::Software:
        ok = openSoftware(options);
        break;
    }
    if (!ok) {
        log_.error(std::string("render: no renderer could be created: ") + SDL_GetError());
        close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    customBlend_ = SDL_SetRenderDrawBlendMode(renderer_, negateProbeMode()) == 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    life_ = std::make_shared<int>(0);
    return true;
}

bool RenderDevice::openGL(const RenderDeviceOptions& o, bool visible) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Headless runs must not reach for a display; the caller may already have chosen a driver.
        if (!visible && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        videoInit_ = true;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    int index = findDriver("opengl");
    if (index < 0) {
        SDL_SetError("this SDL has no opengl renderer");
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= visible ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
    {
        // The window loads the GL driver, the renderer makes its context and the first triangle sets up the
        // driver's shader compiler. The driver keeps what it allocates there for the life of the process and
        // drops it unfreed when SDL unloads it on close.
        DriverAllocationScope driver;
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                   o.height, flags);
        if (window_)
            renderer_ =
                SDL_CreateRenderer(window_, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_) warmUp();
    }
    if (!window_) return false;
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    mode_ = visible ? RenderMode::Window : RenderMode::Headless;
    driver_ = "opengl";
    if (visible) pacing_ = FramePacing::load();
    return true;
}

void RenderDevice::warmUp() {
    SDL_Vertex v[3] = {};
    v[1].position = {4, 0};
    v[2].position = {0, 4};
    for (SDL_Vertex& p : v)
        p.color = {255, 255, 255, 255};
    SDL_RenderGeometry(renderer_, nullptr, v, 3, nullptr, 0);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_RenderFlush(renderer_);
}

bool RenderDevice::openSoftware(const RenderDeviceOptions& o) {
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, kTextureFormat);
    if (!surface_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return false;
    mode_ = RenderMode::Software;
    driver_ = "software";
    return true;
}

void RenderDevice::close() {
    if (pacing_) pacing_->release();
    pacing_.reset();
    // Textures still alive must not free what the renderer frees now.
    life_.reset();
    target_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
    customBlend_ = false;
    driver_.clear();
}

int RenderDevice::width() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int RenderDevice::height() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

int RenderDevice::targetWidth() const {
    return target_ ? target_->width() : width();
}
int RenderDevice::targetHeight() const {
    return target_ ? target_->height() : height();
}

void RenderDevice::clear(Color c) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, c.r8(), c.g8(), c.b8(), c.a8());
    SDL_RenderClear(renderer_);
}

void RenderDevice::present() {
    if (!renderer_) return;
    // A surface has no screen to show on; flushing puts the frame in its pixels.
    if (mode_ == RenderMode::Software) {
        SDL_RenderFlush(renderer_);
        return;
    }
    SDL_RenderPresent(renderer_);
    // A hidden window never waits for a display, so nothing would hold the frames back: the driver would
    // queue them (and their memory) faster than it draws them. Headless frames wait for the last one.
    if (mode_ == RenderMode::Headless) {
        // Looked up each time: the GL library is unloaded with the last window and may come back elsewhere.
        using Finish = void (*)();
        if (auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))) finish();
        return;
    }
    // A window whose swap does not wait for the display (no vsync, an offscreen driver, a CPU rasteriser)
    // would queue frames just as well: each frame waits until the one before it is drawn, so at most two
    // are in flight. Where the swap waits anyway, that frame is long done.
    if (pacing_) pacing_->frameSubmitted();
}

bool RenderDevice::readPixels(Image& out) {
    int w = targetWidth(), h = targetHeight();
    out.resize(w, h);
    return readPixels(0, 0, w, h, out.data());
}

bool RenderDevice::readPixels(int x, int y, int w, int h, uint8_t* rgba) {
    if (!renderer_ || w <= 0 || h <= 0) return false;
    SDL_Rect r{x, y, w, h};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba, w * 4) != 0) {
        log_.error(std::string("render: reading pixels failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool RenderDevice::savePNG(const std::string& path) {
    Image img;
    if (!readPixels(img)) return false;
    std::string err;
    if (!img.savePNG(path, &err)) {
        log_.error("render: cannot save " + path + ": " + err);
        return false;
    }
    return true;
}

Texture RenderDevice::wrap(SDL_Texture* t, int w, int h, bool target) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return Texture(t, w, h, target, life_);
}

Texture RenderDevice::createTexture(const Image& image) {
    if (!renderer_ || image.empty()) return {};
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width(), image.height());
    if (!t || SDL_UpdateTexture(t, nullptr, image.data(), image.pitch()) != 0) {
        log_.error(std::string("render: cannot create a texture: ") + SDL_GetError());
        if (t) SDL_DestroyTexture(t);
        return {};
    }
    return wrap(t, image.width(), image.height(), false);
}

Texture RenderDevice::createTarget(int w, int h) {
    if (!renderer_ || w <= 0 || h <= 0) return {};
    SDL_Texture* t = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        log_.error(std::string("render: cannot create a render target: ") + SDL_GetError());
        return {};
    }
    return wrap(t, w, h, true);
}

Texture RenderDevice::createStreamingTexture(int w, int h) {
    if (!renderer_ || w <= 0 || h <= 0) return {};
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) {
        log_.error(std::string("render: cannot create a streaming texture: ") + SDL_GetError());
        return {};
    }
    return wrap(t, w, h, false);
}

bool RenderDevice::setTarget(const Texture& target) {
    if (!renderer_ || !target.valid() || !target.isTarget()) {
        log_.error("render: setTarget needs a render target texture");
        return false;
    }
    if (SDL_SetRenderTarget(renderer_, target.sdl()) != 0) {
        log_.error(std::string("render: cannot draw into the target: ") + SDL_GetError());
        return false;
    }
    target_ = &target;
    return true;
}

void RenderDevice::resetTarget() {
    if (renderer_) SDL_SetRenderTarget(renderer_, nullptr);
    target_ = nullptr;
}

} // namespace engine
