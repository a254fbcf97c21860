/*
 * Translates SDL mouse, touch and key events into calls on the engine's Input. handle() drops the
 * synthetic copies, converts the position with the sizes last given to setSizes(), and reports the
 * event at once. Touches go through a table of ten slots that gives each SDL finger a small,
 * stable id from its press to its release. The sizes must therefore be kept current, or positions
 * come out scaled wrongly.
 */
#include "platform/input/SdlEventSource.h"

#include "platform/input/Input.h"

#include <SDL.h>

namespace engine {

void SdlEventSource::disableSyntheticEvents() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Each pair is taken only if both its values are positive, so a zero size leaves the last good one
// in use.
void SdlEventSource::setSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    if (pixelWidth > 0 && pixelHeight > 0) pixelW_ = pixelWidth, pixelH_ = pixelHeight;
    if (windowWidth > 0 && windowHeight > 0) windowW_ = windowWidth, windowH_ = windowHeight;
}

int SdlEventSource::fingerFor(long long touchId, long long sdlFinger) {
    // Known fingers are searched before free slots. If finger 1 has lifted while finger 2 is still
    // down, taking the first free slot at once would turn finger 2 into finger 1 mid-touch.
    for (int i = 0; i < 10; ++i)
        if (slots_[i].used && slots_[i].touch == touchId && slots_[i].finger == sdlFinger) return i + 1;
    for (int i = 0; i < 10; ++i)
        if (!slots_[i].used) {
            slots_[i] = {touchId, sdlFinger, true};
            return i + 1;
        }
    return -1; // more than ten fingers: the rest are ignored
}

void SdlEventSource::releaseFinger(int id) {
    if (id >= 1 && id <= 10) slots_[id - 1].used = false;
}

bool SdlEventSource::handle(const SDL_Event& e) {
    auto mousePos = [this](int x, int y) {
        float sx = windowW_ > 0 ? static_cast<float>(pixelW_) / static_cast<float>(windowW_) : 1.0f;
        float sy = windowH_ > 0 ? static_cast<float>(pixelH_) / static_cast<float>(windowH_) : 1.0f;
        // Mouse positions are in window units with y down. With a 1280x720 window on a 2560x1440
        // framebuffer, (100, 50) becomes (200, 1340).
        return Vector2(x * sx, static_cast<float>(pixelH_) - y * sy);
    };
    auto touchPos = [this](float x, float y) {
        // SDL gives touches as fractions of the window, so the window size plays no part: (0.25,
        // 0.1) at 1280x720 becomes (320, 648).
        return Vector2(x * static_cast<float>(pixelW_), static_cast<float>(pixelH_) * (1.0f - y));
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Checked here as well as through the hints, so a touch that SDL also reports as a mouse
        // doesn't press finger 0 too.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        input_.fingerDown(0, mousePos(e.button.x, e.button.y));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        input_.fingerMove(0, mousePos(e.motion.x, e.motion.y));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        input_.fingerUp(0, mousePos(e.button.x, e.button.y));
        return true;
    case SDL_FINGERDOWN: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        int id = fingerFor(e.tfinger.touchId, e.tfinger.fingerId);
        if (id > 0) input_.fingerDown(id, touchPos(e.tfinger.x, e.tfinger.y));
        return true;
    }
    case SDL_FINGERMOTION: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        int id = fingerFor(e.tfinger.touchId, e.tfinger.fingerId);
        if (id > 0) input_.fingerMove(id, touchPos(e.tfinger.x, e.tfinger.y));
        return true;
    }
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        int id = fingerFor(e.tfinger.touchId, e.tfinger.fingerId);
        if (id > 0) {
            input_.fingerUp(id, touchPos(e.tfinger.x, e.tfinger.y));
            // Freed only after the release is reported; the next new touch may then get the same
            // id.
            releaseFinger(id);
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is swallowed, so a held key gives a single keyDown.
        if (e.key.repeat) return true;
        Key k;
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        // The Android back button acts as Escape.
        case SDLK_AC_BACK:
            k = Key::Escape;
            break;
        case SDLK_SPACE:
            k = Key::Space;
            break;
        case SDLK_RETURN:
            k = Key::Return;
            break;
        case SDLK_F1:
            k = Key::F1;
            break;
        case SDLK_LEFT:
            k = Key::Left;
            break;
        case SDLK_RIGHT:
            k = Key::Right;
            break;
        case SDLK_UP:
            k = Key::Up;
            break;
        case SDLK_DOWN:
            k = Key::Down;
            break;
        default:
            return false;
        }
        if (e.type == SDL_KEYDOWN)
            input_.keyDown(k);
        else
            input_.keyUp(k);
        return true;
    }
    default:
        return false;
    }
}

} // namespace engine
