#include "platform/animation/AnimationSystem.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {}
AnimationSystem::~AnimationSystem() = default;

} // namespace engine
