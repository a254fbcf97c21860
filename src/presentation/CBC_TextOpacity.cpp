/*
 * Copies color to the text found in Start on every Update, overwriting colours set on the text
 * elsewhere.
 */
#include "presentation/CBC_TextOpacity.h"

#include "platform/data/Registry.h"
#include "platform/render/TextMesh.h"

void CBC_TextOpacity::Start() {
    txtMesh = GetComponent<engine::TextMesh>();
}

void CBC_TextOpacity::Update() {
    if (engine::TextMesh* t = txtMesh.get()) t->color = color;
}

VELUN_REGISTER_TYPE(CBC_TextOpacity, engine::Component) {
    type.field("color", &CBC_TextOpacity::color);
}
