#pragma once
// Runs the screen-space UI of one engine: right after input each frame it hit-tests the touches against
// the canvases (highest sortingOrder first, later siblings before earlier ones), presses and clicks
// buttons, drags scroll views, and consumes the touches it handles; draw() paints every canvas in
// ascending sortingOrder, parents before children. Without a render device it still lays out and takes
// input; it just is never asked to draw.
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiSelection.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Painter;
class TextRenderer;
class Texture;
} // namespace engine

namespace engine::ui {

class Button;
class Canvas;
class RectTransform;
class ScrollRect;

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The engine's UI, made on first use (the first canvas or event system to wake asks for it).
    static UiSystem& of(Engine& engine);

    UiSelection& selection() { return selection_; }

    // A canvas woke: the list of canvases is read again from the world before the next pass. Between
    // such changes no pass looks through the world's components.
    void canvasAdded() { canvasesDirty_ = true; }

    // The frame's input pass; installed after input by of().
    void processInput();
    // Paints every canvas; `text` may be null (texts are then skipped).
    void draw(Painter& painter, TextRenderer* text);

    // The element a touch at this screen point would stop on, or null.
    SceneObject* raycast(Vector2 screenPoint);
    // A finger moves this far (screen pixels) before a press inside a scroll view turns into a drag.
    float dragThreshold = 10;

    // A sprite by resource path (or render-texture name); null without a render device or when missing.
    const Texture* spriteTexture(const std::string& path);

private:
    struct Node {
        SceneObject* object;
        RectTransform* rect;
        Rect local;     // the element's rectangle in its own units
        Button* button; // the first button on the object, if any
        float alpha;
        bool interactable;
        bool blocksRaycasts;
        bool graphic;   // has an enabled image or text
        bool candidate; // a touch may stop here (an enabled button, or a graphic that is a raycast target)
        int clip;       // index into clips_, or -1
    };
    struct Press {
        int finger;
        Ref<Button> button;
        Ref<ScrollRect> scroll; // the scroll view around the button, which takes over on a drag
        Vector2 start;
    };
    struct Drag {
        int finger;
        Ref<ScrollRect> scroll;
    };

    // Lays out every canvas and lists its live elements in drawing order.
    void collect();
    void collectTree(SceneObject& o, const Rect* parentLocal, float alpha, bool interactable, bool blocks,
                     int clip);
    const Node* hit(Vector2 p) const;
    bool insideClip(const Node& n, Vector2 p) const;
    const Node* nodeOf(const SceneObject* o) const;
    void begin(int finger, Vector2 p);
    void move(int finger, Vector2 p, Vector2 delta);
    void end(int finger, Vector2 p, bool canceled);

    Engine& engine_;
    UiSelection selection_;
    std::vector<Node> nodes_;
    std::vector<Rect> clips_;
    std::vector<Canvas*> found_;     // scratch, kept so that a steady frame does not allocate
    std::vector<Ref<Canvas>> known_; // every canvas in the world, in creation order
    bool canvasesDirty_ = true;
    std::vector<Canvas*> canvases_; // this frame's live root canvases, in drawing order
    std::vector<Press> presses_;
    std::vector<Drag> drags_;
};

} // namespace engine::ui
