/*
 * While button 0 is down, each Update turns the mouse position into a world point, through the
 * CameraController's camera or else the engine's main one, and destroys the object hit there if it
 * is tagged Link.
 */
#include "input/RopeCutter.h"

#include "input/CameraController.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

void RopeCutter::Update() {
    engine::Input& in = engine().input();
    if (!in.GetMouseButton(0)) return;
    engine::Camera* cam = nullptr;
    if (CameraController* holder = CameraController::Instance.get()) cam = holder->mainCamera.get();
    if (!cam) cam = engine::Camera::main(engine());
    if (!cam) return;
    engine::Vector2 m = in.mousePosition();
    engine::Vector3 w = cam->ScreenToWorldPoint({m.x, m.y, 0});
    // The zero direction makes this a test of one point.
    engine::RaycastHit2D hit = engine().physics().Raycast2D({w.x, w.y}, {0, 0});
    engine::Collider2D* c = hit.collider.get();
    if (c && c->gameObject().CompareTag("Link")) world().Destroy(&c->gameObject());
}

VELUN_REGISTER_TYPE(RopeCutter, engine::Component) {}
