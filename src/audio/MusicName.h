#pragma once
// The music pieces of the game. Scene data stores these numbers (3 and 14 to 19 are unused), and the music
// table turns each into the audio event path of its current version. None means no music.
#include <string_view>

enum class MusicName : int {
    Tormenta = 0,
    FaroConNubes = 1,
    CaminataFaroYCloseUp = 2,
    HombreEchadoYFaroInf = 10,
    VueloAve = 4,
    FondoJuegoMusical = 5,
    TransicionAMontaña = 6,
    MundoBlanco = 7,
    MelodiaCompletaTutti = 8,
    Caminata = 9,
    Remember = 11,
    Chimes = 12,
    RaizCrece = 13,
    None = 20,
};

// The enumerator's text exactly ("TransicionAMontaña"); empty for a number that names no piece.
std::string_view ToText(MusicName name);
