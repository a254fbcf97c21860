/*
 * Links MusicName values and their text in both directions of use: the registered table pairs each
 * name with a number, and ToText gives the name for a value. The two lists are kept by hand, so a
 * new piece needs an entry in both.
 */
#include "audio/MusicName.h"

#include "platform/data/Registry.h"

// The numbers are written out, so row order carries no meaning: 10 stands between 2 and 4, while 3
// and 14 to 19 are not used.
VELUN_REGISTER_ENUM(MusicName, {{"Tormenta", 0},
                                {"FaroConNubes", 1},
                                {"CaminataFaroYCloseUp", 2},
                                {"HombreEchadoYFaroInf", 10},
                                {"VueloAve", 4},
                                {"FondoJuegoMusical", 5},
                                {"TransicionAMontaña", 6},
                                {"MundoBlanco", 7},
                                {"MelodiaCompletaTutti", 8},
                                {"Caminata", 9},
                                {"Remember", 11},
                                {"Chimes", 12},
                                {"RaizCrece", 13},
                                {"None", 20}});

// The views point at string literals, so they stay valid for the whole run and the caller owns
// nothing.
std::string_view ToText(MusicName name) {
    switch (name) {
    case MusicName::Tormenta:
        return "Tormenta";
    case MusicName::FaroConNubes:
        return "FaroConNubes";
    case MusicName::CaminataFaroYCloseUp:
        return "CaminataFaroYCloseUp";
    case MusicName::HombreEchadoYFaroInf:
        return "HombreEchadoYFaroInf";
    case MusicName::VueloAve:
        return "VueloAve";
    case MusicName::FondoJuegoMusical:
        return "FondoJuegoMusical";
    case MusicName::TransicionAMontaña:
        return "TransicionAMontaña";
    case MusicName::MundoBlanco:
        return "MundoBlanco";
    case MusicName::MelodiaCompletaTutti:
        return "MelodiaCompletaTutti";
    case MusicName::Caminata:
        return "Caminata";
    case MusicName::Remember:
        return "Remember";
    case MusicName::Chimes:
        return "Chimes";
    case MusicName::RaizCrece:
        return "RaizCrece";
    case MusicName::None:
        return "None";
    }
    // Reached by a value that matches no case, such as one cast from an unused number; the result
    // is an empty view.
    return {};
}
