#include "platform/physics/Physics2D.h"

namespace engine {

Physics2D::Physics2D(Engine& engine) : engine_(engine) {}
Physics2D::~Physics2D() = default;

} // namespace engine
