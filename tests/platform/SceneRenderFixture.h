/*
 * Runs a small engine on fixed assets and turns one frame of it into pixels that a test can
 * compare. A test gets its engine from renderEngine, fills the world through addCamera and
 * addRect, calls stepAndGrab for the picture and checks it with pixel and rgbNear. The camera and
 * sprite pointers handed out belong to their scene objects, so they must not be used once the
 * object is destroyed.
 */
#pragma once
// Shared by the camera and scene-renderer tests: an engine on the render fixture assets (sorting layers,
// layers, a sprite, the golden scene), with or without a renderer, and small builders for cameras and
// sprites.
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace velun::test {

inline std::string renderSceneAssets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/render-scene";
}

// The default height of 90 suits a camera of size 4.5: it shows 9 units, so one unit is 10 pixels.
inline std::unique_ptr<EngineFixture> renderEngine(engine::EngineRender render, int w = 160, int h = 90) {
    engine::EngineOptions o;
    o.render = render;
    o.width = w;
    o.height = h;
    return std::make_unique<EngineFixture>(renderSceneAssets(), o);
}

// size is half the visible height in world units. Pass main = false for further cameras, so that
// the MainCamera tag stays with one object.
inline engine::Camera* addCamera(engine::Engine& e, const std::string& name, engine::Vector3 pos, float size,
                                 bool main = true) {
    engine::SceneObject* o = e.world().CreateObject(name);
    if (main) o->setTag("MainCamera");
    o->transform().setPosition(pos);
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographicSize = size;
    return cam;
}

// pos is the centre of the rectangle and size its full extent, both in world units.
inline engine::SpriteRenderer* addRect(engine::Engine& e, const std::string& name, engine::Vector3 pos,
                                       engine::Vector2 size, engine::Color c) {
    engine::SceneObject* o = e.world().CreateObject(name);
    o->transform().setPosition(pos);
    auto* s = o->AddComponent<engine::SpriteRenderer>();
    s->shape = engine::SpriteShape::Rectangle;
    s->size = size;
    s->color = c;
    return s;
}

// Steps one frame and reads the composed screen before it is presented.
inline engine::Image stepAndGrab(EngineFixture& f) {
    engine::Image img;
    // Null without a renderer, so this helper needs an engine that has one.
    engine::RenderDevice* dev = f->renderDevice();
    // The pass serves as a hook behind the cameras and the passes added earlier, so their drawing
    // is in the image too. It refers to locals of this function and must be removed before the
    // return; left in place, it would write into a dead image on the next frame.
    int id = f->renderer().addOverlayPass([&](engine::Painter&) { dev->readPixels(img); });
    f.step();
    f->renderer().removeOverlayPass(id);
    return img;
}

inline std::array<int, 4> pixel(const engine::Image& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Alpha is not compared. The tolerance is inclusive: with tol 2, 130 matches 128 and 131 does not.
inline ::testing::AssertionResult rgbNear(std::array<int, 4> a, std::array<int, 3> e, int tol) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - e[c]) > tol)
            return ::testing::AssertionFailure() << "(" << a[0] << "," << a[1] << "," << a[2] << ") vs ("
                                                 << e[0] << "," << e[1] << "," << e[2] << ") tol " << tol;
    return ::testing::AssertionSuccess();
}

} // namespace velun::test
