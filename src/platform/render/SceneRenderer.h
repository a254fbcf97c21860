#pragma once
// Draws the frame: every enabled camera in depth order (render-texture cameras first) with its image
// effects, then the overlay passes (the screen-space UI), the debug overlay, the screenshots asked for, and
// presents. It keeps the lists of cameras and renderers, the sorting layers, the named render textures and
// the virtual-camera brain, which the engine's frame steps after the late steps. Without a render device
// nothing is drawn, but cameras, conversions, image-effect steps and the brain all still run.
#include "platform/render/CameraBrain.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class RenderDevice;
class Painter;
class TextRenderer;
class TextureCache;
class Texture;
class FontTable;
class Resources;
class Log;
class ImageEffect;
class Camera;
class Renderer;
struct CameraView;

class SceneRenderer {
public:
    SceneRenderer(Engine& engine, RenderDevice* device);
    // With a font table loaded ahead (the engine reads its own while the window opens).
    SceneRenderer(Engine& engine, RenderDevice* device, std::unique_ptr<FontTable> fonts);
    // The project's font table, else the engine's; empty when there is neither. Errors go to `log`.
    static std::unique_ptr<FontTable> loadFonts(const Resources& resources, Log& log);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Null when the engine runs without rendering (so are painter(), text() and textures()).
    RenderDevice* device() const { return device_; }
    Painter* painter() const { return painter_.get(); }
    TextRenderer* text() const { return text_.get(); }
    TextureCache* textures() const { return textures_.get(); }
    CameraBrain& brain() { return brain_; }

    // The frame's render step.
    void render();

    // Called after all cameras, before the debug overlay, screenshots and present; in the order added.
    int addOverlayPass(std::function<void(Painter&)> pass);
    void removeOverlayPass(int id);

    // Writes a PNG of the composed frame `frame` (Time::frameCount(), the first frame is 1) before it is
    // presented; a frame already past, or below 1, means the next rendered frame. Logged "screenshot: PATH".
    void requestScreenshot(std::string path, long long frame = -1);
    size_t pendingScreenshots() const { return screenshots_.size(); }

    // Whether the render step ends with present(). By default it does, except in a window, where the app's
    // loop presents after the step (and paces the frame).
    void setPresentFrames(bool on) { presentFrames_ = on; }
    // A run that only saves screenshots draws only the frames it saves; the others cost no drawing.
    void setDrawOnlyScreenshotFrames(bool on) { onlyScreenshotFrames_ = on; }
    bool presentFrames() const { return presentFrames_; }

    // Authoring drawings shown only with the debug overlay (F1), in the main camera's view, in the order
    // added.
    int addDebugDraw(std::function<void(Painter&, const CameraView&)> draw);
    void removeDebugDraw(int id);

    void setDebugOverlay(bool on) { debugOverlay_ = on; }
    bool debugOverlay() const { return debugOverlay_; }

    // Sorting layers in drawing order, from "Settings/SortingLayers" (default ["Default"]).
    const std::vector<std::string>& sortingLayers() const { return sortingLayers_; }
    void setSortingLayers(std::vector<std::string> names);
    // The position of a layer; unknown names give the position of "Default" (logged once per name).
    int sortingLayerIndex(std::string_view name);

    // Named render textures. Creating an existing name resizes it. Without a device only the size is kept.
    void createRenderTexture(const std::string& name, int width, int height);
    void releaseRenderTexture(const std::string& name);
    bool renderTextureSize(std::string_view name, int& width, int& height) const;
    // A texture by name: a render texture, the target of the camera on the object of that name, or an
    // image resource path (loaded once). Null when there is none or no device.
    const Texture* texture(std::string_view name);

    // Draws one renderer into the current target as seen through `view` (image effects building masks).
    void drawRenderer(Renderer& r, const CameraView& view, bool silhouette = false);

    // The enabled cameras on active objects, in creation order; the first tagged "MainCamera" is main.
    Camera* mainCamera() const;
    // Cameras in the order the last frame drew them, and how many renderers it drew.
    const std::vector<Camera*>& lastFrameCameras() const { return frameCameras_; }
    int renderersDrawn() const { return renderersDrawn_; }

    // Registration, called by cameras and renderers as they are enabled and disabled.
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);
    long long nextSerial() { return ++serials_; }

    // A warning that is written once per text.
    void warnOnce(const std::string& message);

private:
    struct RenderTexture;
    struct Item;
    struct Screenshot {
        std::string path;
        long long frame;
    };
    void loadSortingLayers();
    void runEffectsWithoutDrawing(Camera& cam);
    void renderCamera(Camera& cam);
    void sortRenderers();
    void drawDebugOverlay();
    void drawColliderOutlines(const CameraView& view);
    void takeScreenshots();
    const Texture* targetFor(Camera& cam);

    Engine& engine_;
    RenderDevice* device_;
    std::unique_ptr<FontTable> fonts_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<TextureCache> textures_;
    CameraBrain brain_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Item> renderers_;
    std::vector<Camera*> frameCameras_;
    std::vector<std::unique_ptr<RenderTexture>> renderTextures_;
    std::vector<std::pair<int, std::function<void(Painter&)>>> overlayPasses_;
    std::vector<std::pair<int, std::function<void(Painter&, const CameraView&)>>> debugDraws_;
    std::vector<Screenshot> screenshots_;
    std::vector<std::string> sortingLayers_;
    std::vector<std::string> warned_;
    std::unordered_map<std::string, const Texture*> images_; // by resource path; null: failed to load
    std::vector<ImageEffect*> effects_;                      // scratch for one camera
    std::vector<ImageEffect*> effectsRun_;                   // the copy the effects run over
    long long serials_ = 0;
    int nextPassId_ = 1;
    int renderersDrawn_ = 0;
    bool debugOverlay_ = false;
    bool presentFrames_ = true;
    bool onlyScreenshotFrames_ = false;
    double lastFrameMs_ = 0;
};

} // namespace engine
