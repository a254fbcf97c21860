#pragma once
// When an animation-state behaviour acts: as its state is entered, or as it is left.
enum class AnimationEventType { Enter = 0, Exit = 1 };
