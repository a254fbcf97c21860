#pragma once
// The kind of animator parameter a state behaviour changes; `Function` calls an operation by name instead.
enum class AnimationVariableType { Bool = 0, Int = 1, Float = 2, Trigger = 3, Function = 4 };
