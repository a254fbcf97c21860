/*
 * Maps each instrument to its text in two places, ToText and the enum registration. The two lists
 * must agree, since the text also forms the path of the circle template.
 */
#include "puzzles/DDRInstrument.h"

#include "platform/data/Registry.h"

std::string_view ToText(DDRInstrument instrument) {
    switch (instrument) {
    case DDRInstrument::None:
        return "None";
    case DDRInstrument::Whistle1:
        return "Whistle1";
    case DDRInstrument::Whistle2:
        return "Whistle2";
    case DDRInstrument::Whistle3:
        return "Whistle3";
    case DDRInstrument::Whistle4:
        return "Whistle4";
    case DDRInstrument::Whistle5:
        return "Whistle5";
    case DDRInstrument::Whistle6:
        return "Whistle6";
    }
    // Reached by a number cast to the enumeration that matches no enumerator, such as 7.
    return "";
}

VELUN_REGISTER_ENUM(DDRInstrument, {{"None", 0},
                                    {"Whistle1", 1},
                                    {"Whistle2", 2},
                                    {"Whistle3", 3},
                                    {"Whistle4", 4},
                                    {"Whistle5", 5},
                                    {"Whistle6", 6}});
