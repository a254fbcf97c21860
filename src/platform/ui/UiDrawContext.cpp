/*
 * Forwards sprite lookups to UiSystem, whose definition the header does not need.
 */
#include "platform/ui/UiDrawContext.h"

#include "platform/ui/UiSystem.h"

namespace engine::ui {

const Texture* UiDrawContext::sprite(const std::string& path) const {
    return system_.spriteTexture(path);
}

} // namespace engine::ui
