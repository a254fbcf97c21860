#pragma once
// What the current touch is doing. The input controller enters None, Pan, Held and NinjaCut; the other
// values are kept so that scene data and saved numbers stay stable.
enum class InputPhase { None = 0, Pan = 1, Down = 2, Held = 3, Up = 4, Zoom = 5, NinjaCut = 6, Draw = 7 };
