#pragma once
// The kind of control the player is using; the cursor and the blade read it.
enum class ControlType { None = 0, Touch = 1, Mouse = 2, Joystick = 3 };
