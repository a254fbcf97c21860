#pragma once
// The particle budget of phones and tablets: at start, each listed particle system allows 100 fewer
// particles there (never fewer than none); then the component removes itself.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

class QualityManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particlesSys;

    void Start() override;
};
