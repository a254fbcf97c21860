#!/usr/bin/env python3
"""Writes assets/audio/bank.json: the placeholder music and sounds of Velun, all synthesised.

Every music piece has a regular and a loop version ("event:/Music/<Name>" and "event:/Music/<Name>_Loop")
sharing the same sources. Sound effects live under "event:/SFX/<Area>/<Name>". Run from anywhere:
    python3 tools/make_audio_bank.py
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "audio", "bank.json")

sources = {}
events = []

NOTE_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def midi(name):
    letter = name[0]
    rest = name[1:]
    semi = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}[letter]
    if rest.startswith("#"):
        semi += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semi -= 1
        rest = rest[1:]
    return (int(rest) + 1) * 12 + semi


def name(m):
    return NOTE_NAMES[m % 12] + str(m // 12 - 1)


def shift(chord, semis):
    return [name(midi(n) + semis) for n in chord]


def src(key, desc):
    sources[key] = desc
    return key


ENV_PAD = {"attack": 1.8, "decay": 1.0, "sustain": 0.8, "release": 2.5}

# ----------------------------------------------------------------------------------------------------
# Music building blocks. Times are in beats; every piece runs at 60 bpm, so beats are seconds.


def pad(key, chords, bpc=4, wave="saw", cutoff=1100, gain=0.22, unison=2, detune=9, env=None, transpose=0,
        echo=True):
    notes = [{"at": i * bpc, "len": bpc, "pitch": c} for i, c in enumerate(chords)]
    d = {"seconds": len(chords) * bpc, "wrap": True,
         "voices": [{"wave": wave, "gain": gain, "unison": unison, "detune": detune, "transpose": transpose,
                     "env": env or ENV_PAD, "filter": {"type": "lowpass", "cutoff": cutoff, "q": 0.8},
                     "notes": notes}]}
    if echo:
        d["echo"] = {"delay": 0.75, "feedback": 0.35, "mix": 0.3}
    return src(key, d)


def bass(key, roots, bpc=4, wave="triangle", gain=0.35, cutoff=500):
    notes = [{"at": i * bpc, "len": bpc - 0.5, "pitch": r} for i, r in enumerate(roots)]
    return src(key, {"seconds": len(roots) * bpc, "wrap": True,
                     "voices": [{"wave": wave, "gain": gain,
                                 "env": {"attack": 0.4, "decay": 1.5, "sustain": 0.6, "release": 1.2},
                                 "filter": {"type": "lowpass", "cutoff": cutoff}, "notes": notes}]})


BELL = [[1, 1], [2.76, 0.35], [5.4, 0.15], [8.93, 0.06]]


def bells(key, hits, seconds, gain=0.16, decay=2.2, transpose=0, echo=True):
    """hits: (beat, pitch) pairs."""
    notes = [{"at": at, "len": 0.05, "pitch": p, "vel": v} for at, p, v in hits]
    d = {"seconds": seconds, "wrap": True,
         "voices": [{"wave": "sine", "gain": gain, "partials": BELL, "damping": 2.5, "transpose": transpose,
                     "env": {"attack": 0.004, "decay": 0.1, "sustain": 1.0, "release": decay}, "notes": notes}]}
    if echo:
        d["echo"] = {"delay": 0.5, "feedback": 0.4, "mix": 0.35}
    return src(key, d)


def arp(chords, bpc, step, pattern, octave=12, vel=0.8):
    """Bell or pluck hits walking up and down each chord: pattern is a list of chord-tone indexes."""
    hits = []
    for i, c in enumerate(chords):
        t = 0.0
        k = 0
        while t < bpc - 1e-6:
            idx = pattern[k % len(pattern)]
            note = name(midi(c[idx % len(c)]) + octave + 12 * (idx // len(c)))
            hits.append((i * bpc + t, note, vel if k % 2 == 0 else vel * 0.7))
            t += step
            k += 1
    return hits


def pluck(key, hits, seconds, gain=0.16, cutoff=2400, wave="saw"):
    notes = [{"at": at, "len": 0.15, "pitch": p, "vel": v} for at, p, v in hits]
    return src(key, {"seconds": seconds, "wrap": True, "echo": {"delay": 0.375, "feedback": 0.3, "mix": 0.25},
                     "voices": [{"wave": wave, "gain": gain,
                                 "env": {"attack": 0.005, "decay": 0.5, "sustain": 0.0, "release": 0.4},
                                 "filter": {"type": "lowpass", "cutoff": cutoff, "cutoffEnd": 400, "q": 1.2},
                                 "notes": notes}]})


def melody(key, line, seconds, wave="triangle", gain=0.16, cutoff=2600, vibrato=True):
    """line: (beat, beats, pitch) triples."""
    notes = [{"at": at, "len": ln, "pitch": p} for at, ln, p in line]
    v = {"wave": wave, "gain": gain, "env": {"attack": 0.25, "decay": 0.6, "sustain": 0.7, "release": 1.2},
         "filter": {"type": "lowpass", "cutoff": cutoff}, "notes": notes}
    if vibrato:
        v["vibrato"] = {"rate": 4.5, "depth": 12}
    return src(key, {"seconds": seconds, "wrap": True, "echo": {"delay": 0.6, "feedback": 0.35, "mix": 0.3},
                     "voices": [v]})


def wind(key, seconds, gain=0.12, low=350, high=900):
    half = seconds / 2
    notes = [{"at": 0, "len": half, "vel": 1.0}, {"at": half, "len": half, "vel": 0.8}]
    return src(key, {"seconds": seconds, "wrap": True,
                     "voices": [{"wave": "noise", "gain": gain,
                                 "env": {"attack": half * 0.6, "decay": 0, "sustain": 1, "release": half * 0.6},
                                 "filter": {"type": "bandpass", "cutoff": low, "cutoffEnd": high, "q": 1.4},
                                 "notes": notes}]})


def rain(key, seconds, gain=0.05):
    return src(key, {"seconds": seconds, "wrap": True,
                     "voices": [{"wave": "noise", "gain": gain,
                                 "env": {"attack": 0.5, "decay": 0, "sustain": 1, "release": 0.5},
                                 "filter": {"type": "highpass", "cutoff": 3500, "q": 0.6},
                                 "notes": [{"at": 0, "len": seconds}]}]})


def ticks(key, seconds, every=1.0, gain=0.25, tock=True):
    notes = []
    t = 0.0
    k = 0
    while t < seconds - 1e-6:
        notes.append({"at": t, "len": 0.005, "pitch": "E6" if (k % 2 == 0 or not tock) else "B5"})
        t += every
        k += 1
    return src(key, {"seconds": seconds, "wrap": True,
                     "voices": [{"wave": "square", "gain": gain,
                                 "env": {"attack": 0.001, "decay": 0.02, "sustain": 0, "release": 0.03},
                                 "filter": {"type": "bandpass", "cutoff": 2500, "q": 2.0}, "notes": notes}]})


def master(p):
    return {"parameter": p, "points": [[0, 0], [100, 1]]}


def enters_rising(p):
    return {"parameter": p, "points": [[0, 0], [100, 1]]}


def enters_falling(p):
    return {"parameter": p, "points": [[0, 1], [100, 0]]}


def param(n, initial):
    return {"name": n, "min": 0, "max": 100, "initial": initial}


# Music sits around -20 dBFS RMS so that effects stand above it; the master limiter only catches peaks.
MUSIC_VOLUME = 0.5
MUSIC_FADE_IN = 1.0
# Layers of a piece spread across the stereo field in this order (the first, usually the pad, stays wide
# in the middle), so the mix is never mono.
SPREAD = [0.0, -0.35, 0.35, -0.2, 0.2, -0.5, 0.5, 0.0]


def spread(layers):
    out = []
    for i, l in enumerate(layers):
        l = dict(l)
        if "pan" not in l and SPREAD[i % len(SPREAD)]:
            l["pan"] = SPREAD[i % len(SPREAD)]
        out.append(l)
    return out


def music(piece, params, layers, note, fade_out=2.0, volume=1.0):
    for path in ("event:/Music/" + piece, "event:/Music/" + piece + "_Loop"):
        music_event(path, params, layers, note, fade_out, volume)


def music_event(path, params, layers, note, fade_out=2.0, volume=1.0):
    events.append({"path": path, "note": note, "loop": True, "spatial": False, "fadeIn": MUSIC_FADE_IN,
                   "fadeOut": fade_out, "volume": round(volume * MUSIC_VOLUME, 4), "parameters": params,
                   "layers": spread(layers)})


def layer(source, gain=1.0, curves=(), offset=0):
    d = {"source": source, "gain": gain}
    if curves:
        d["curves"] = list(curves)
    if offset:
        d["startOffset"] = offset
    return d


# ----------------------------------------------------------------------------------------------------
# Music pieces

# Tormenta: the prologue's storm at sea. "Blanco" is its level: the screen fades ramp it down and up.
ch = [["D3", "F3", "A3", "E4"], ["Bb2", "D3", "F3", "A3"], ["G2", "Bb2", "D3", "F3"], ["A2", "D3", "E3", "A3"]]
music("Tormenta", [param("Blanco", 100)], [
    layer(pad("tormenta_pad", ch, cutoff=800), 1.0, [master("Blanco")]),
    layer(bass("tormenta_bass", ["D2", "Bb1", "G1", "A1"]), 1.0, [master("Blanco")]),
    layer(wind("tormenta_wind", 16, gain=0.14), 1.0, [master("Blanco")]),
    layer(rain("tormenta_rain", 8), 1.0, [master("Blanco")]),
    layer(bells("tormenta_bells", [(2, "A5", 0.6), (7, "F5", 0.5), (10, "D6", 0.4), (14, "E5", 0.5)], 16), 0.8,
          [master("Blanco")]),
], "prologue storm")

# MundoBlanco: the white world of the prologue; every circle of the disk puzzle adds a layer.
ch = [["A3", "C#4", "E4", "B4"], ["G#3", "B3", "E4", "F#4"], ["F#3", "A3", "C#4", "E4"], ["D3", "F#3", "A3", "C#4"]]
music("MundoBlanco", [param("Gira", 0), param("Círculo 1", 0), param("Círculo 2", 0), param("Círculo 3", 0)], [
    layer(pad("blanco_pad", ch, wave="triangle", cutoff=1800, gain=0.3), 0.9),
    layer(bells("blanco_gira", arp(ch, 4, 0.5, [0, 1, 2, 3, 2, 1]), 16, gain=0.1), 1.0, [enters_rising("Gira")]),
    layer(melody("blanco_c1", [(0, 2, "E5"), (2, 2, "C#5"), (4, 3, "B4"), (8, 2, "A4"), (10, 2, "C#5"),
                               (12, 3, "E5")], 16, wave="sine", gain=0.18), 1.0, [enters_rising("Círculo 1")]),
    layer(bass("blanco_c2", ["A1", "E2", "F#2", "D2"]), 1.0, [enters_rising("Círculo 2")]),
    layer(pad("blanco_c3", [shift(c, 24) for c in ch], wave="sine", cutoff=6000, gain=0.08, unison=1,
              echo=False), 1.0, [enters_rising("Círculo 3")]),
], "white world of the prologue")

# FaroConNubes: the title stage. "Transición 1" falls when the mountain is touched and the mountain theme
# takes over; "Transición 2" is its level.
ch = [["C4", "E4", "G4", "B4"], ["A3", "C4", "E4", "G4"], ["F3", "A3", "C4", "E4"], ["G3", "B3", "D4", "E4"]]
mt = [["F3", "C4", "G4"], ["D3", "A3", "E4"], ["Bb2", "F3", "C4"], ["C3", "G3", "D4"]]
music("FaroConNubes", [param("Transición 1", 100), param("Transición 2", 100)], [
    layer(pad("faro_pad", ch, wave="triangle", cutoff=2000, gain=0.3), 1.0,
          [{"parameter": "Transición 1", "points": [[0, 0.25], [100, 1]]}, master("Transición 2")]),
    layer(bells("faro_clouds", arp(ch, 4, 1.0, [0, 2, 1, 3]), 16, gain=0.12), 1.0,
          [enters_rising("Transición 1"), master("Transición 2")]),
    layer(bass("faro_bass", ["C2", "A1", "F1", "G1"]), 1.0, [master("Transición 2")]),
    layer(pad("faro_mountain", mt, wave="saw", cutoff=700, gain=0.25), 1.0,
          [enters_falling("Transición 1"), master("Transición 2")]),
], "title stage: clouds, then the mountain")

# CaminataFaroYCloseUp: the walk to the lighthouse, started at the end of the candles. "Begin" falls as
# it comes in; "Anochecer" (dusk) fades it out at the start of the lighthouse wheel.
ch = [["G3", "B3", "D4"], ["E3", "G3", "B3"], ["C3", "E3", "G3"], ["D3", "F#3", "A3"]]
music("CaminataFaroYCloseUp", [param("Begin", 100), param("Anochecer", 100)], [
    layer(pad("caminatafaro_pad", ch, cutoff=1300), 1.0, [master("Anochecer")]),
    layer(pluck("caminatafaro_walk", arp(ch, 4, 0.5, [0, 1, 2, 1]), 16), 1.0,
          [enters_falling("Begin"), master("Anochecer")]),
    layer(bass("caminatafaro_bass", ["G1", "E2", "C2", "D2"]), 1.0, [enters_falling("Begin"), master("Anochecer")]),
    layer(melody("caminatafaro_tune", [(0, 1.5, "D5"), (1.5, 0.5, "B4"), (2, 2, "G4"), (4, 2, "E5"), (6, 2, "D5"),
                                       (8, 3, "C5"), (12, 2, "A4"), (14, 2, "F#4")], 16), 1.0,
          [enters_falling("Begin"), master("Anochecer")]),
], "walk to the lighthouse and close-up")

# Caminata: the lighthouse wheel and the constellation. "Transición 1" turns dusk into the stage's own
# piece, "Anochecer" swaps the dusk pad for stars as the bulb rises, "Hombre echado con estrellas" takes the
# stars away after the constellation, and "Fadeout" ends it in the eye.
ch = [["D3", "F#3", "A3", "C#4"], ["B2", "D3", "F#3", "A3"], ["G2", "B2", "D3", "F#3"], ["A2", "C#3", "E3", "G3"]]
music("Caminata", [param("Transición 1", 100), param("Anochecer", 100), param("Hombre echado con estrellas", 100),
                   param("Fadeout", 100)], [
    layer(pad("caminata_dusk", ch, cutoff=900, gain=0.25), 1.0,
          [{"parameter": "Transición 1", "points": [[0, 0.4], [100, 1]]}, master("Anochecer"), master("Fadeout")]),
    layer(pluck("caminata_walk", arp(ch, 4, 0.5, [0, 2, 1, 3]), 16, wave="triangle", cutoff=3000), 1.0,
          [enters_falling("Transición 1"), master("Fadeout")]),
    layer(bass("caminata_bass", ["D2", "B1", "G1", "A1"]), 1.0, [enters_falling("Transición 1"), master("Fadeout")]),
    layer(bells("caminata_stars", arp([shift(c, 12) for c in ch], 4, 0.75, [0, 3, 2, 1]), 16, gain=0.1), 1.0,
          [enters_falling("Anochecer"), master("Hombre echado con estrellas"), master("Fadeout")]),
], "lighthouse wheel and constellation")

# HombreEchadoYFaroInf: the lying man and the infinite lighthouse, from the end of the eye through the
# windows. "Master Inicio" falls as it comes in, "Faro infinito" falls into the lighthouse theme, and
# "Entras a las tuberías" rises into the pipes of each window puzzle.
ch = [["E3", "G3", "B3", "F#4"], ["C3", "E3", "G3", "B3"], ["G2", "B2", "D3", "A3"], ["D3", "G3", "A3", "D4"]]
music("HombreEchadoYFaroInf", [param("Master Inicio", 100), param("Faro infinito", 100),
                               param("Entras a las tuberías", 100)], [
    layer(pad("hombre_pad", ch, cutoff=1200), 1.0, [{"parameter": "Master Inicio", "points": [[0, 1], [100, 0.35]]}]),
    layer(bells("hombre_bells", arp(ch, 4, 1.0, [0, 3, 1, 2]), 16, gain=0.12), 1.0,
          [{"parameter": "Faro infinito", "points": [[0, 0.3], [100, 1]]}, enters_falling("Master Inicio")]),
    layer(melody("hombre_faro", [(0, 3, "B4"), (3, 1, "A4"), (4, 4, "G4"), (8, 2, "D5"), (10, 2, "B4"),
                                 (12, 4, "A4")], 16, gain=0.15), 1.0,
          [enters_falling("Faro infinito"), enters_falling("Master Inicio")]),
    layer(pad("hombre_pipes", [shift(c, 12) for c in ch], wave="square", cutoff=1500, gain=0.1, unison=1), 1.0,
          [{"parameter": "Entras a las tuberías", "points": [[0, 0], [100, 1]]}, enters_falling("Master Inicio")]),
    layer(bass("hombre_bass", ["E2", "C2", "G1", "D2"]), 1.0,
          [{"parameter": "Entras a las tuberías", "points": [[0, 1], [100, 0.4]]}, enters_falling("Master Inicio")]),
], "lying man and infinite lighthouse; the windows and their pipes")

# VueloAve: the bird's flight of the breaking lighthouse. "Fondo vuelo de ave" carries the background,
# "Final del ave" is its level.
ch = [["F#3", "A3", "C#4", "E4"], ["D3", "F#3", "A3", "C#4"], ["A2", "C#3", "E3", "A3"], ["E3", "G#3", "B3", "E4"]]
music("VueloAve", [param("Fondo vuelo de ave", 100), param("Final del ave", 100)], [
    layer(pad("ave_pad", ch, cutoff=1500), 1.0, [master("Final del ave")]),
    layer(wind("ave_wind", 16, gain=0.1, low=600, high=1600), 1.0, [master("Fondo vuelo de ave"), master("Final del ave")]),
    layer(bells("ave_arp", arp(ch, 4, 0.5, [0, 1, 2, 3, 2, 1, 0, 2]), 16, gain=0.08), 1.0,
          [master("Fondo vuelo de ave"), master("Final del ave")]),
    layer(melody("ave_flute", [(0, 2, "C#5"), (2, 2, "E5"), (4, 4, "F#5"), (8, 2, "E5"), (10, 2, "C#5"),
                               (12, 4, "B4")], 16, wave="sine", gain=0.16), 1.0, [master("Final del ave")]),
], "bird flight")

# TransicionAMontaña: the floating castle. At the explosion "fadeout" takes the main layers away quickly
# and "dist" the distant choir slowly; "bye" ends it in the closing stage.
ch = [["Bb2", "D3", "F3", "A3"], ["G2", "Bb2", "D3", "F3"], ["Eb3", "G3", "Bb3", "D4"], ["F2", "A2", "C3", "F3"]]
music("TransicionAMontaña", [param("fadeout", 100), param("dist", 100), param("bye", 100)], [
    layer(pad("montana_pad", ch, cutoff=1100), 1.0, [master("fadeout"), master("bye")]),
    layer(bass("montana_bass", ["Bb1", "G1", "Eb2", "F1"]), 1.0, [master("fadeout"), master("bye")]),
    layer(bells("montana_bells", arp(ch, 4, 1.0, [3, 1, 2, 0]), 16, gain=0.1), 1.0, [master("fadeout"), master("bye")]),
    layer(pad("montana_choir", [shift(c, 12) for c in ch], wave="sine", cutoff=3000, gain=0.14, unison=3,
              detune=14), 1.0, [master("dist"), master("bye")]),
], "floating castle; the way to the mountain")

# Chimes: wind chimes of the floating castle.
penta = ["C5", "D5", "E5", "G5", "A5", "C6", "D6"]
hits = [(0.0, "E5", 0.7), (0.7, "A5", 0.5), (1.9, "C6", 0.6), (3.1, "D5", 0.5), (4.4, "G5", 0.7), (5.0, "C5", 0.4),
        (6.3, "A5", 0.6), (7.7, "E5", 0.5), (8.2, "D6", 0.4), (9.6, "G5", 0.6), (10.9, "C6", 0.5), (12.1, "A5", 0.4),
        (13.0, "E5", 0.6), (14.4, "D5", 0.5), (15.2, "G5", 0.4)]
music("Chimes", [param("bye", 100)], [
    layer(bells("chimes_bells", hits, 16, gain=0.16, decay=3.0), 1.0, [master("bye")]),
    layer(pad("chimes_drone", [["C3", "G3", "D4"]] * 4, wave="sine", cutoff=2000, gain=0.12, unison=2), 1.0,
          [master("bye")]),
    layer(wind("chimes_air", 16, gain=0.05, low=900, high=1800), 1.0, [master("bye")]),
], "wind chimes of the floating castle")

# FondoJuegoMusical: the background of the closing musical game. "entierro" brings in the burial pad,
# "Créditos" lowers it for the credits.
ch = [["F3", "A3", "C4"], ["D3", "F3", "A3"], ["Bb2", "D3", "F3"], ["C3", "E3", "G3"]]
music("FondoJuegoMusical", [param("Créditos", 100), param("entierro", 0)], [
    layer(pad("fondo_pad", ch, wave="triangle", cutoff=1800, gain=0.28), 1.0,
          [master("Créditos"), {"parameter": "entierro", "points": [[0, 1], [100, 0.5]]}]),
    layer(pluck("fondo_pulse", arp(ch, 4, 1.0, [0, 1, 2, 1]), 16, wave="triangle", cutoff=2500), 1.0,
          [master("Créditos"), {"parameter": "entierro", "points": [[0, 1], [100, 0.3]]}]),
    layer(bass("fondo_bass", ["F1", "D2", "Bb1", "C2"]), 1.0, [master("Créditos")]),
    layer(pad("fondo_entierro", [["D2", "A2", "F3"], ["Bb1", "F2", "D3"], ["G1", "D2", "Bb2"], ["A1", "E2", "C#3"]],
              cutoff=600, gain=0.3), 1.0, [enters_rising("entierro"), master("Créditos")]),
], "background of the closing musical game")

# MelodiaCompletaTutti: the whole tune, for the menu and the credits. "Inicio" lowers its opening
# shimmer, "Transición 2" and "Créditos" are its level.
ch = [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C3", "E3", "G3"], ["G3", "B3", "D4"]]
tune = [(0, 1, "E5"), (1, 1, "D5"), (2, 2, "C5"), (4, 1, "A4"), (5, 1, "C5"), (6, 2, "F5"), (8, 1, "E5"),
        (9, 1, "G5"), (10, 2, "E5"), (12, 1, "D5"), (13, 1, "B4"), (14, 2, "G4")]
mel_all = [master("Transición 2"), master("Créditos")]
music("MelodiaCompletaTutti", [param("Inicio", 100), param("Transición 2", 100), param("Créditos", 100)], [
    layer(pad("tutti_pad", ch, cutoff=1600), 1.0, mel_all),
    layer(bass("tutti_bass", ["A1", "F1", "C2", "G1"]), 1.0, mel_all),
    layer(melody("tutti_tune", tune, 16), 1.0, mel_all),
    layer(bells("tutti_shimmer", arp(ch, 4, 0.5, [0, 1, 2, 1], octave=24), 16, gain=0.07), 1.0,
          [enters_rising("Inicio")] + mel_all),
], "the whole tune: menu and credits")

# Remember: the memory inside the eye; a music box over a clock. "Reloj" fades it out.
ch = [["Eb3", "G3", "Bb3", "D4"], ["C3", "Eb3", "G3", "Bb3"], ["Ab2", "C3", "Eb3", "G3"], ["Bb2", "D3", "F3", "Ab3"]]
box = [(0, "G5", 0.7), (1, "Bb5", 0.6), (2, "Eb6", 0.7), (3, "D6", 0.5), (4, "C6", 0.7), (5, "G5", 0.5), (6, "Eb5", 0.6),
       (8, "Ab5", 0.7), (9, "C6", 0.6), (10, "Eb6", 0.6), (12, "F5", 0.7), (13, "Bb5", 0.6), (14, "D6", 0.5)]
music("Remember", [param("Reloj", 100)], [
    layer(pad("remember_pad", ch, wave="triangle", cutoff=1400, gain=0.28), 1.0, [master("Reloj")]),
    layer(bells("remember_box", box, 16, gain=0.12, decay=1.6), 1.0, [master("Reloj")]),
    layer(ticks("remember_clock", 16, 1.0, gain=0.12), 1.0, [master("Reloj")]),
], "memory inside the eye")

# RaizCrece: the closing music, the root that grows. "End" lowers it for the end panel.
ch = [["C3", "E3", "G3", "D4"], ["B2", "D3", "G3", "D4"], ["A2", "C3", "E3", "B3"], ["F2", "A2", "C3", "G3"]]
music("RaizCrece", [param("End", 100)], [
    layer(pad("raiz_pad", ch, cutoff=1400), 1.0, [master("End")]),
    layer(bass("raiz_bass", ["C2", "B1", "A1", "F1"]), 1.0, [master("End")]),
    layer(melody("raiz_tune", [(0, 4, "G4"), (4, 2, "A4"), (6, 2, "B4"), (8, 4, "C5"), (12, 2, "E5"), (14, 2, "D5")],
                 16, gain=0.15), 1.0, [master("End")]),
    layer(pad("raiz_shimmer", [shift(c, 24) for c in ch], wave="sine", cutoff=7000, gain=0.06, unison=1,
              echo=False), 1.0, [master("End")], offset=4),
], "closing music: the root grows")

# Long-running events that are not pieces of the music table but are driven the same way.
ch = [["E3", "G#3", "B3", "D#4"], ["C#3", "E3", "G#3", "B3"], ["A2", "C#3", "E3", "G#3"], ["B2", "D#3", "F#3", "A3"]]
eye_params = [param(p, 100) for p in ["1", "2", "3", "4", "5", "Celebración 1", "Celebración 2", "Fade Out"]]
music_event("event:/Music/EyeTransition", eye_params, [
    layer(pad("eye_pad", ch, cutoff=1200, gain=0.25), 1.0, [master("Fade Out")]),
    layer(bass("eye_bass", ["E2", "C#2", "A1", "B1"]), 1.0, [enters_falling("1"), master("Fade Out")]),
    layer(pluck("eye_pluck", arp(ch, 4, 1.0, [0, 1, 2, 1]), 16, wave="triangle"), 1.0,
          [enters_falling("2"), master("Fade Out")]),
    layer(bells("eye_bells", arp(ch, 4, 2.0, [3, 2]), 16, gain=0.12), 1.0, [enters_falling("3"), master("Fade Out")]),
    layer(melody("eye_tune", [(0, 2, "B4"), (2, 2, "G#4"), (4, 4, "E4"), (8, 2, "F#4"), (10, 2, "A4"), (12, 4, "B4")],
                 16, gain=0.14), 1.0, [enters_falling("4"), master("Fade Out")]),
    layer(pad("eye_shimmer", [shift(c, 24) for c in ch], wave="sine", cutoff=7000, gain=0.06, unison=1,
              echo=False), 1.0, [enters_falling("5"), master("Fade Out")]),
    layer(bells("eye_celebration1", arp(ch, 4, 0.5, [0, 1, 2, 3], octave=24), 16, gain=0.07), 1.0,
          [enters_falling("Celebración 1"), master("Fade Out")]),
    layer(pluck("eye_celebration2", arp(ch, 4, 0.25, [0, 2, 1, 3], octave=12), 16, gain=0.08, cutoff=3500), 1.0,
          [enters_falling("Celebración 2"), master("Fade Out")]),
], "music of the eye: each little man's task adds a layer")

music_event("event:/Music/SunAppear", [param("El sol toca el ojo", 100)], [
    layer(pad("sun_pad", [["E3", "B3", "G#4"], ["A3", "E4", "C#5"]] * 2, wave="triangle", cutoff=2200, gain=0.25), 1.0,
          [{"parameter": "El sol toca el ojo", "points": [[50, 1], [100, 0.6]]}]),
    layer(bells("sun_glow", arp([["E4", "G#4", "B4"], ["A4", "C#5", "E5"]] * 2, 4, 0.5, [0, 1, 2, 1]), 16, gain=0.08),
          1.0, [{"parameter": "El sol toca el ojo", "points": [[50, 1], [100, 0]]}]),
], "the sun comes towards the eye")

ch = [["C3", "Eb3", "G3"], ["Ab2", "C3", "Eb3"], ["F2", "Ab2", "C3"], ["G2", "B2", "D3"]]
music_event("event:/Music/DeadManAppear", [param("Transición 1", 100), param("Transición 2", 100)], [
    layer(pad("deadman_pad", ch, cutoff=700, gain=0.28), 1.0,
          [{"parameter": "Transición 1", "points": [[0, 0.15], [100, 1]]}, master("Transición 2")]),
    layer(bass("deadman_drone", ["C2", "Ab1", "F1", "G1"], wave="sine", gain=0.4), 1.0,
          [enters_rising("Transición 1"), master("Transición 2")]),
    layer(src("deadman_heart", {"seconds": 4, "wrap": True, "voices": [
        {"wave": "sine", "gain": 0.5, "glide": -12, "env": {"attack": 0.005, "decay": 0.15, "sustain": 0, "release": 0.1},
         "notes": [{"at": 0, "len": 0.1, "pitch": "A2"}, {"at": 0.35, "len": 0.1, "pitch": "A2", "vel": 0.6},
                   {"at": 2, "len": 0.1, "pitch": "A2"}, {"at": 2.35, "len": 0.1, "pitch": "A2", "vel": 0.6}]}]}), 1.0,
          [enters_rising("Transición 1"), master("Transición 2")]),
], "the dead man of the candles: black scene; white scene as Transición 1 falls")

music_event("event:/SFX/Candles/WhitePaper", [param("Transición 2", 100)], [
    layer(pad("whitepaper_pad", [["E5", "B5", "F#6"], ["D5", "A5", "E6"]] * 2, wave="sine", cutoff=8000, gain=0.12,
              unison=2, detune=6), 1.0, [master("Transición 2")]),
    layer(wind("whitepaper_air", 8, gain=0.05, low=2500, high=5000), 1.0, [master("Transición 2")]),
], "white scene of the candles")

music_event("event:/SFX/Candles/StarLoop", [param("Transición 2", 100), param("Montaña", 100)], [
    layer(bells("starloop_twinkle", [(0, "B5", 0.6), (0.5, "E6", 0.4), (1.5, "F#6", 0.5), (2.25, "B6", 0.3),
                                     (3, "G#6", 0.4)], 4, gain=0.12), 1.0, [master("Transición 2")]),
    layer(pad("starloop_mountain", [["E2", "B2", "E3"]] * 2, cutoff=500, gain=0.25, bpc=2), 1.0,
          [master("Montaña"), master("Transición 2")]),
], "the star the black clock turns into")

music_event("event:/SFX/Candles/ItsTimeTouch", [param("Transición 2", 100)], [
    layer(ticks("itstime_ticks", 4, 0.5, gain=0.12), 1.0, [master("Transición 2")]),
    layer(pad("itstime_pad", [["A3", "E4", "B4"], ["F#3", "C#4", "A4"]], wave="triangle", cutoff=2000, gain=0.2, bpc=2),
          1.0, [master("Transición 2")]),
], "it is time: the clock text of the candles")

music_event("event:/SFX/RotationPuzzle/BlackLightAppear", [param("Vuelves al faro infinito", 100)], [
    layer(pad("blacklight_hum", [["E2", "B2"], ["E2", "C3"]], wave="saw", cutoff=400, gain=0.3, bpc=4), 1.0,
          [master("Vuelves al faro infinito")]),
    layer(bells("blacklight_glints", [(0.5, "B5", 0.5), (3.0, "E6", 0.4), (5.5, "G5", 0.4)], 8, gain=0.1), 1.0,
          [master("Vuelves al faro infinito")]),
], "the light lamp of the window puzzles")

music_event("event:/SFX/LighthouseWheel/BigStarTranslation", [param("Transición 2", 100)], [
    layer(pad("bigstar_shimmer", [["D4", "A4", "E5"], ["G4", "D5", "A5"]] * 2, wave="sine", cutoff=6000, gain=0.14,
              unison=3, detune=12), 1.0, [master("Transición 2")]),
    layer(wind("bigstar_air", 8, gain=0.06, low=1500, high=3500), 1.0, [master("Transición 2")]),
], "the big star while the lighthouse bulb rises")

# ----------------------------------------------------------------------------------------------------
# Sound effects


def sfx(area, nm, voices, seconds, note, spatial=False, gain=1.0, echo=None):
    key = "sfx_" + area + "_" + nm
    d = {"seconds": seconds, "voices": voices}
    if echo:
        d["echo"] = echo
    src(key, d)
    e = {"path": "event:/SFX/" + area + "/" + nm, "note": note, "spatial": spatial, "volume": gain,
         "layers": [{"source": key}]}
    if spatial:
        e["minDistance"] = 8
        e["maxDistance"] = 60
    events.append(e)


def env(a, d, s, r):
    return {"attack": a, "decay": d, "sustain": s, "release": r}


def v_click(pitch="A6", gain=0.4, at=0.0):
    # A short sine blip: a tap the ear reads as a click, without the square wave's hard edge.
    return {"wave": "sine", "gain": gain * 0.6, "env": env(0.003, 0.04, 0, 0.03),
            "notes": [{"at": at, "len": 0.01, "pitch": pitch}]}


def v_tick(gain=0.4, at=0.0, cutoff=4000):
    # A soft wooden tick: a damped triangle with a little air, never a raw noise edge.
    return {"wave": "triangle", "gain": gain * 0.5, "partials": [[1, 1], [2.7, 0.3]], "damping": 4,
            "env": env(0.002, 0.03, 0, 0.03), "filter": {"type": "lowpass", "cutoff": min(cutoff, 3500)},
            "notes": [{"at": at, "len": 0.01, "pitch": "E5"}]}


def v_bell(pitches, gain=0.35, decay=1.5, step=0.0, start=0.0):
    # Overlapping rings add up: quieter the more strikes there are.
    gain = gain / max(1.0, len(pitches) ** 0.5)
    return {"wave": "sine", "gain": gain, "partials": BELL, "damping": 2.5, "env": env(0.003, 0.1, 1, decay),
            "notes": [{"at": start + i * step, "len": 0.04, "pitch": p} for i, p in enumerate(pitches)]}


def v_noise(ftype, cut, cut_end, length, gain=0.4, a=0.01, r=0.2, q=1.0, at=0.0):
    return {"wave": "noise", "gain": gain, "env": env(a, 0, 1, r),
            "filter": {"type": ftype, "cutoff": cut, "cutoffEnd": cut_end, "q": q},
            "notes": [{"at": at, "len": length}]}


def v_tone(wave, pitch, length, gain=0.3, a=0.005, d=0.1, s=0.6, r=0.2, glide=0, cutoff=3000, at=0.0):
    v = {"wave": wave, "gain": gain, "env": env(a, d, s, r), "filter": {"type": "lowpass", "cutoff": cutoff},
         "notes": [{"at": at, "len": length, "pitch": pitch}]}
    if glide:
        v["glide"] = glide
    return v


ECHO = {"delay": 0.25, "feedback": 0.3, "mix": 0.25}

# Interface and shared
sfx("UI", "Fail", [v_tone("square", "E3", 0.08, 0.25, cutoff=900), v_tone("square", "C3", 0.12, 0.25, cutoff=900, at=0.1)],
    0.5, "a refused swipe")
sfx("UI", "Negate", [v_tone("triangle", "D3", 0.1, 0.35, cutoff=1200), v_tone("triangle", "A2", 0.15, 0.35, cutoff=1200, at=0.12)],
    0.6, "a task that cannot start")
sfx("UI", "CursorAppear", [v_click("E6", 0.2), v_tone("sine", "B5", 0.04, 0.12, r=0.1)], 0.2, "touch marker appears")
sfx("UI", "CursorDisappear", [v_click("B5", 0.2), v_tone("sine", "E5", 0.04, 0.12, r=0.1)], 0.2, "touch marker goes")
sfx("UI", "TextClicked", [v_tone("sine", "A5", 0.03, 0.25, r=0.15, glide=5), v_tick(0.15)], 0.3, "a text touched")
sfx("UI", "Appear", [v_tone("sine", "E5", 0.05, 0.2, r=0.2, glide=7)], 0.35, "an object pops in")
sfx("UI", "Disappear", [v_tone("sine", "B5", 0.05, 0.2, r=0.2, glide=-7)], 0.35, "an object pops out")
sfx("Ambience", "Thunder", [
    v_noise("highpass", 1800, 1800, 0.05, 0.5, a=0.002, r=0.15),
    v_noise("lowpass", 400, 70, 0.4, 0.9, a=0.03, r=3.2, at=0.08),
    v_tone("sine", "E1", 0.5, 0.4, a=0.05, d=1.0, s=0.5, r=2.5, glide=-5, cutoff=200, at=0.1)], 4.0, "thunder with the lightning")

# Prologue
sfx("Prologue", "PiecePut", [v_tone("triangle", "G3", 0.03, 0.4, d=0.08, s=0, r=0.08, cutoff=1500), v_tick(0.2, cutoff=2500)],
    0.3, "a path piece snaps into place")
sfx("Prologue", "DiskStop", [v_tone("triangle", "C3", 0.05, 0.5, d=0.2, s=0, r=0.3, cutoff=900),
                             v_bell(["G5", "C6"], 0.2, 1.5, 0.08, 0.05)], 2.0, "the disks come to rest", echo=ECHO)
sfx("Prologue", "DiskTurn", [v_tick(0.25, cutoff=3000), v_click("C6", 0.1)], 0.1, "a disk clicks past a slot")
sfx("Prologue", "Cough", [v_noise("bandpass", 700, 500, 0.12, 0.6, a=0.01, r=0.08, q=2),
                          v_noise("bandpass", 650, 450, 0.1, 0.45, a=0.01, r=0.1, q=2, at=0.25)],
    0.6, "the man coughs", spatial=True)

# Title
sfx("Title", "VelunTime", [v_bell(["C5", "E5", "G5", "B5", "D6"], 0.3, 3.0, 0.12),
                           v_tone("saw", ["C3", "G3", "E4"], 1.5, 0.2, a=0.6, d=1, s=0.6, r=2.0, cutoff=1200)],
    5.0, "the title appears", echo={"delay": 0.4, "feedback": 0.4, "mix": 0.35})
sfx("Title", "CloudDisappear", [v_noise("bandpass", 1500, 500, 0.3, 0.4, a=0.05, r=0.4, q=1.5)], 0.9, "a cloud dissolves",
    spatial=True)
sfx("Title", "CloudRegenerate", [v_noise("bandpass", 400, 1400, 0.4, 0.35, a=0.2, r=0.3, q=1.5)], 1.0, "a cloud forms again",
    spatial=True)

# Candles
sfx("Candles", "CandleOn", [v_noise("bandpass", 600, 2500, 0.15, 0.3, a=0.01, r=0.25, q=1.2),
                            v_bell(["E6"], 0.15, 1.2, start=0.05)], 1.5, "a candle lights", spatial=True)
sfx("Candles", "CandleOff", [v_noise("lowpass", 1500, 200, 0.1, 0.4, a=0.005, r=0.3)], 0.5, "a candle goes out", spatial=True)
sfx("Candles", "GoToWhite", [v_noise("bandpass", 300, 4000, 1.2, 0.3, a=0.8, r=0.6, q=1.0),
                             v_bell(["B5", "E6", "G#6"], 0.15, 2.0, 0.15, 1.0)], 3.5, "into the white scene")
sfx("Candles", "DeadManTouch", [v_bell(["C4", "G4"], 0.35, 2.5, 0.05)], 3.0, "the lying man is touched", echo=ECHO)
sfx("Candles", "StarTranslation", [v_noise("bandpass", 800, 5000, 0.8, 0.25, a=0.3, r=0.5, q=1.2),
                                   v_bell(["E6", "B6", "E7"], 0.12, 1.5, 0.1, 0.4)], 2.5, "the star is touched")
sfx("Candles", "ManCrying", [v_tone("triangle", "A4", 0.5, 0.2, a=0.1, d=0.3, s=0.7, r=0.4, glide=-3, cutoff=1500),
                             v_tone("triangle", "G4", 0.6, 0.2, a=0.1, d=0.3, s=0.7, r=0.5, glide=-4, cutoff=1500, at=0.8)],
    2.2, "a man cries")
sfx("Candles", "ClockStart", [v_bell(["A5", "E5"], 0.3, 1.0, 0.25), v_click("E6", 0.2)], 1.5, "the black clock starts",
    spatial=True)
sfx("Candles", "ClockRunLoop", [v_tick(0.3, at=i * 0.5) for i in range(8)], 4.2, "the black clock runs", spatial=True)
sfx("Candles", "ClockAboutToFinish", [v_tick(0.35, at=i * 0.25) for i in range(8)] +
    [v_tone("sine", "A3", 1.8, 0.2, a=0.3, d=0.5, s=0.8, r=0.4)], 2.5, "the black clock is about to run out")
sfx("Candles", "PuzzleCompleted", [v_bell(["C5", "E5", "G5", "C6"], 0.3, 2.0, 0.1)], 3.0, "the clock puzzle is solved", echo=ECHO)
sfx("Candles", "TurningToStar", [v_noise("bandpass", 500, 3500, 1.0, 0.2, a=0.6, r=0.5),
                                 v_bell(["G5", "B5", "D6", "G6"], 0.2, 2.0, 0.15, 0.6)], 3.0, "the clock turns into a star")

# Lighthouse wheel
sfx("LighthouseWheel", "BlockClick", [v_click("C6", 0.3), v_tone("triangle", "E4", 0.03, 0.25, d=0.06, s=0, r=0.05)],
    0.2, "a block pressed")
sfx("LighthouseWheel", "PiecePuzzleCompleted", [v_bell(["D5", "F#5", "A5", "D6"], 0.3, 2.0, 0.08)], 2.6,
    "the two blocks match", echo=ECHO)
sfx("LighthouseWheel", "WheelStep", [v_tick(0.3, cutoff=2500), v_click("G5", 0.12)], 0.1, "the wheel clicks once")

# Lighthouse stages
sfx("Lighthouse", "BlackSpotAppear", [v_tone("sine", "A2", 0.8, 0.4, a=0.2, d=0.5, s=0.6, r=0.8, glide=-12, cutoff=800),
                                      v_noise("lowpass", 800, 200, 0.8, 0.08, a=0.3, r=0.6)], 2.0, "the black spot comes out")
sfx("Lighthouse", "StarLightUp", [v_bell(["E6", "B6"], 0.25, 1.5, 0.06)], 1.8, "a star lights up", echo=ECHO)
sfx("Lighthouse", "WindowEnter", [v_noise("bandpass", 500, 1400, 0.45, 0.07, a=0.3, r=0.5, q=0.9),
                                  v_tone("sine", "A4", 0.4, 0.12, a=0.25, d=0.3, s=0.5, r=0.6, glide=7),
                                  v_bell(["A5"], 0.2, 1.5, start=0.3)], 2.2, "entering a window: a soft breath of air")
sfx("Lighthouse", "RonsocoWalking2", [v_tone("sine", "D2", 0.04, 0.4, d=0.08, s=0, r=0.05, cutoff=400, at=i * 0.32)
                                      for i in range(6)], 2.0, "the animal walks (second visit)")
sfx("Lighthouse", "RonsocoWalking3", [v_tone("sine", "C2", 0.04, 0.4, d=0.08, s=0, r=0.05, cutoff=400, at=i * 0.28)
                                      for i in range(8)], 2.4, "the animal walks (third visit)")
sfx("Lighthouse", "Spark", [v_noise("bandpass", 4000, 6000, 0.04, 0.06, a=0.005, r=0.08), v_bell(["B6", "F#7"], 0.16, 0.6, 0.02)],
    0.8, "a tower spark")
sfx("Lighthouse", "BlackHoleAppear", [v_tone("sine", "E2", 1.0, 0.4, a=0.3, d=0.5, s=0.7, r=0.8, glide=-10, cutoff=600),
                                      v_noise("bandpass", 1200, 200, 1.0, 0.2, a=0.4, r=0.6)], 2.4, "the tower's black hole",
    spatial=True)

# Rotation colour puzzle
sfx("RotationPuzzle", "PieceTurn", [v_tone("triangle", "A4", 0.02, 0.3, a=0.003, d=0.09, s=0, r=0.08, cutoff=2200),
                                    v_bell(["E6"], 0.12, 0.35, start=0.005)],
    0.45, "a piece turns a quarter: a small wooden knock with a bell's ring")
sfx("RotationPuzzle", "PieceBreak", [v_bell(["E7", "B6", "G#6", "E6", "B5"], 0.3, 0.9, 0.035),
                                     v_noise("bandpass", 5000, 2500, 0.3, 0.05, a=0.01, r=0.4, q=1.2)],
    1.6, "the constellation breaks like glass")
sfx("RotationPuzzle", "BlackLightDisappearWin", [v_bell(["E6", "B5", "G5", "E5"], 0.2, 1.6, 0.12)], 2.4,
    "the lamp leaves after a win", echo=ECHO)

# Eye
sfx("Eye", "ManLyingTouch", [v_bell(["E4", "B4"], 0.3, 2.0, 0.04)], 2.5, "the lying man is touched")
sfx("Eye", "ManTransformToWhite", [v_noise("bandpass", 300, 5000, 2.0, 0.25, a=1.2, r=1.0),
                                   v_tone("saw", ["E4", "B4", "G#5"], 2.0, 0.12, a=1.2, d=0.5, s=0.8, r=1.5, cutoff=3000)],
    4.5, "the man turns white")
sfx("Eye", "SunAppears", [v_tone("saw", ["E3", "B3", "E4", "G#4"], 1.5, 0.18, a=0.8, d=0.5, s=0.8, r=2.0, cutoff=2000),
                          v_bell(["B5", "E6", "G#6"], 0.15, 2.0, 0.2, 0.6)], 4.5, "the sun comes out")
sfx("Eye", "FlowerGrow", [v_tone("sine", "C5", 1.0, 0.2, a=0.2, d=0.3, s=0.7, r=0.5, glide=12),
                          v_bell(["C6", "E6", "G6"], 0.12, 1.2, 0.25, 0.5)], 2.5, "the flower grows")
sfx("Eye", "WoodChop", [v_noise("bandpass", 900, 600, 0.04, 0.6, a=0.001, r=0.1, q=2),
                        v_tone("sine", "G2", 0.05, 0.4, d=0.1, s=0, r=0.1, glide=-5, cutoff=500)], 0.4, "a little man chops wood")
sfx("Eye", "RememberPlant", [v_bell(["G4", "D5", "G5"], 0.25, 2.0, 0.15)], 2.5, "remembering the plan", echo=ECHO)
# the stars of the memory game: one note each, so the pattern is heard as a little tune
for n, note in enumerate(["E5", "G#5", "B5", "C#6", "E6"], 1):
    sfx("Eye", "StarNote%d" % n, [v_bell([note], 0.22, 1.4, 0.05)], 1.7, "star %d of the memory game" % n, echo=ECHO)

# Breaking lighthouse
sfx("LighthouseBreaking", "RopeDone", [v_tone("saw", "A3", 0.05, 0.35, d=0.4, s=0, r=0.3, glide=-2, cutoff=2500),
                                       v_noise("bandpass", 2600, 1800, 0.03, 0.1, a=0.004, r=0.06, q=1.2)], 0.9, "a rope snaps")
sfx("LighthouseBreaking", "LighthouseRise", [v_noise("bandpass", 200, 3000, 2.0, 0.3, a=1.0, r=0.8, q=1.2),
                                             v_tone("saw", ["D3", "A3", "F#4"], 2.0, 0.15, a=1.0, d=0.5, s=0.8, r=1.5,
                                                    glide=5, cutoff=2000)], 4.0, "the lighthouse rises")
sfx("LighthouseBreaking", "Cut", [v_noise("bandpass", 1500, 4000, 0.12, 0.16, a=0.02, r=0.1, q=1.5)], 0.3,
    "the blade cuts the air")
sfx("LighthouseBreaking", "Wings", [v_noise("bandpass", 900, 500, 0.14, 0.3, a=0.03, r=0.12, q=2.2),
                                    v_noise("bandpass", 800, 450, 0.14, 0.22, a=0.03, r=0.12, q=2.2, at=0.2)], 0.6,
    "the bird's wings beat twice")
sfx("LighthouseBreaking", "Crack", [v_noise("bandpass", 1600, 900, 0.06, 0.12, a=0.006, r=0.12, q=1.2),
                                    v_tone("triangle", "D2", 0.12, 0.35, d=0.3, s=0, r=0.3, glide=-4, cutoff=500),
                                    v_noise("lowpass", 380, 60, 0.5, 0.6, a=0.03, r=1.6, at=0.06)], 2.4,
    "the tower cracks with a far roll of thunder")
sfx("LighthouseBreaking", "Rocks", [v_tone("triangle", p, 0.05, 0.3, d=0.1, s=0, r=0.1, cutoff=900, at=t)
                                    for p, t in (("A2", 0), ("F2", 0.17), ("C3", 0.31), ("G2", 0.52), ("D2", 0.8))] +
    [v_noise("lowpass", 900, 200, 1.0, 0.2, a=0.05, r=0.5)], 1.8, "stones tumble down the rock")
sfx("LighthouseBreaking", "Shake", [v_noise("lowpass", 260, 90, 3.2, 0.75, a=0.4, r=1.0),
                                    v_tone("sine", "B0", 3.2, 0.45, a=0.4, d=1.0, s=0.8, r=1.0, cutoff=160)], 4.5,
    "the ground shakes under the lighthouse")
# The sea under the breaking lighthouse: a soft swell of waves and wind that goes on between the beats.
src("sfx_LighthouseBreaking_Sea", {"seconds": 8, "wrap": True, "voices": [
    {"wave": "noise", "gain": 0.22, "env": env(1.6, 0, 1, 1.6),
     "filter": {"type": "lowpass", "cutoff": 700, "cutoffEnd": 300, "q": 0.8},
     "notes": [{"at": 0, "len": 4, "vel": 1.0}, {"at": 4, "len": 4, "vel": 0.8}]},
    {"wave": "noise", "gain": 0.08, "env": env(2.5, 0, 1, 2.5),
     "filter": {"type": "bandpass", "cutoff": 500, "cutoffEnd": 1300, "q": 1.4},
     "notes": [{"at": 0, "len": 8, "vel": 1.0}]}]})
events.append({"path": "event:/SFX/LighthouseBreaking/Sea", "note": "the sea and the wind (a loop)", "loop": True,
               "spatial": False, "volume": 0.6, "fadeIn": 2.0, "fadeOut": 1.5,
               "layers": [{"source": "sfx_LighthouseBreaking_Sea"}]})

# Floating castle
sfx("FloatingCastle", "Window", [v_bell(["A5"], 0.3, 1.4)], 1.5, "a window lights", echo=ECHO)
sfx("FloatingCastle", "Win", [v_bell(["C5", "E5", "G5", "C6", "E6"], 0.3, 2.0, 0.1),
                              v_noise("lowpass", 2000, 100, 0.6, 0.4, a=0.01, r=1.5, at=0.5)], 3.5,
    "the castle's last group: it is about to explode")

# Closing musical stage: one whistle per instrument, on a pentatonic scale.
for i, p in enumerate(["C5", "D5", "E5", "G5", "A5", "C6"], start=1):
    sfx("MusicEnd", "Whistle%d" % i, [
        {"wave": "sine", "gain": 0.28, "vibrato": {"rate": 5.5, "depth": 18}, "env": env(0.04, 0.1, 0.8, 0.25),
         "notes": [{"at": 0, "len": 0.35, "pitch": p}]},
        v_noise("bandpass", 2000, 2000, 0.35, 0.03, a=0.04, r=0.2, q=3)], 0.7, "the note of whistle %d" % i,
        echo=ECHO)
sfx("MusicEnd", "NoteFail", [v_tone("square", "F3", 0.15, 0.2, cutoff=800), v_tone("square", "E3", 0.2, 0.2, cutoff=800, at=0.12)],
    0.6, "a wrong note")
sfx("MusicEnd", "Star", [v_bell(["G5", "D6", "G6"], 0.25, 1.5, 0.07)], 1.8, "the star of a bar", echo=ECHO)

# Characters
sfx("Characters", "Cape", [v_noise("bandpass", 1200, 700, 0.15, 0.35, a=0.03, r=0.15, q=2.5),
                           v_noise("bandpass", 1000, 600, 0.12, 0.25, a=0.03, r=0.15, q=2.5, at=0.18)], 0.5,
    "a cape flutters", spatial=True)


def main():
    bank = {"sources": sources, "events": events}
    text = json.dumps(bank, ensure_ascii=False, separators=(",", ":"), sort_keys=False)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
        f.write("\n")
    print("%s: %d events, %d sources, %d bytes" % (OUT, len(events), len(sources), len(text.encode("utf-8"))))


if __name__ == "__main__":
    sys.exit(main())
