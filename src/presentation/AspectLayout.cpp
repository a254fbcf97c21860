/*
 * Remembers the targets' local positions at Start as the wide layout and switches between them and
 * the portrait positions when the main camera's aspect crosses 1. An aspect of exactly 1 counts as
 * wide.
 */
#include "presentation/AspectLayout.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

void AspectLayout::PortraitPlace::Reflect(engine::StructFields<PortraitPlace>& fields) {
    fields.field("target", &PortraitPlace::target).field("position", &PortraitPlace::position);
}

void AspectLayout::Start() {
    // An empty target still adds a zero entry, which keeps both lists matched by index.
    for (const PortraitPlace& p : portraitPlaces)
        wide_.push_back(p.target ? p.target->transform().localPosition() : engine::Vector3{});
    // Without a main camera applied_ stays -1, and a later LateUpdate places the objects.
    LateUpdate();
}

void AspectLayout::LateUpdate() {
    engine::Camera* cam = engine::Camera::main(engine());
    if (!cam) return;
    apply(cam->aspect() < 1);
}

void AspectLayout::apply(bool portrait) {
    // Only a change of shape moves anything: animations may drive these objects in between.
    if (applied_ == (portrait ? 1 : 0)) return;
    applied_ = portrait ? 1 : 0;
    // The second bound covers places added after Start, which have no recorded wide position.
    for (size_t i = 0; i < portraitPlaces.size() && i < wide_.size(); ++i)
        if (engine::SceneObject* t = portraitPlaces[i].target.get())
            t->transform().setLocalPosition(portrait ? portraitPlaces[i].position : wide_[i]);
}

VELUN_REGISTER_TYPE(AspectLayout, engine::Component) {
    type.field("portraitPlaces", &AspectLayout::portraitPlaces);
}
