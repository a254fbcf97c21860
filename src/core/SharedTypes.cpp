// Scene data names the shared enumerations by their enumerator texts.
#include "core/ControlType.h"
#include "core/Direction.h"
#include "core/EventKeys.h"
#include "core/InputPhase.h"
#include "core/Platform.h"
#include "platform/data/Registry.h"

// Each text is paired by hand with its number, so a new or moved enumerator needs the same change
// here. Renaming a text breaks the scene data that still holds the old one.
VELUN_REGISTER_ENUM(InputPhase, {{"None", 0},
                                 {"Pan", 1},
                                 {"Down", 2},
                                 {"Held", 3},
                                 {"Up", 4},
                                 {"Zoom", 5},
                                 {"NinjaCut", 6},
                                 {"Draw", 7}});
// These are plain numbers, not bits to combine: Up | Down would be 3, which is Right. The groups
// of sides therefore have entries of their own.
VELUN_REGISTER_ENUM(Direction, {{"None", 0},
                                {"Up", 1},
                                {"Down", 2},
                                {"Right", 3},
                                {"Left", 4},
                                {"HorizontalSides", 5},
                                {"VerticalSides", 6},
                                {"FourSides", 7},
                                {"All", 8}});
VELUN_REGISTER_ENUM(ControlType, {{"None", 0}, {"Touch", 1}, {"Mouse", 2}, {"Joystick", 3}});
VELUN_REGISTER_ENUM(Platform,
                    {{"PC", 0}, {"Smartphone", 1}, {"Tablet", 2}, {"SmartTV", 3}, {"PS4", 4}, {"Switch", 5}});
VELUN_REGISTER_ENUM(
    EventKey_IC,
    {{"Begin", 0}, {"ICSuccess", 1}, {"ICFail", 2}, {"CheckEnd", 3}, {"EndSuccess", 4}, {"EndFail", 5}});
VELUN_REGISTER_ENUM(EventKey_CinematicManager, {{"cmBegin", 0}, {"cmDone", 1}});

// Returns string literals, which live as long as the program, so callers may keep the pointer and
// must not free it.
const char* PlatformName(Platform p) {
    switch (p) {
    case Platform::PC:
        return "PC";
    case Platform::Smartphone:
        return "Smartphone";
    case Platform::Tablet:
        return "Tablet";
    case Platform::SmartTV:
        return "SmartTV";
    case Platform::PS4:
        return "PS4";
    case Platform::Switch:
        return "Switch";
    }
    // Reached just for a number outside the listed platforms, such as one cast from an integer.
    // With no default case, a compiler can warn when a new enumerator is not handled above.
    return "?";
}
