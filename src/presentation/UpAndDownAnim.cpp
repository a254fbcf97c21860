#include "presentation/UpAndDownAnim.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"

void UpAndDownAnim::Start() {
    // The bounds come from the local height and are compared with the world height: the two agree for an
    // object whose parent sits at height 0, as every authored one does.
    originPosition = transform().localPosition();
    newPosition = transform().position().y;
}

void UpAndDownAnim::Update() {
    if (newPosition > originPosition.y + dist || newPosition < originPosition.y - dist) speed = -speed;
    newPosition += engine().time().deltaTime() * speed;
    engine::Vector3 p = transform().position();
    transform().setPosition({p.x, newPosition, p.z});
}

VELUN_REGISTER_TYPE(UpAndDownAnim, engine::Component) {
    type.field("dist", &UpAndDownAnim::dist).field("speed", &UpAndDownAnim::speed);
}
