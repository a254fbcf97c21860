#pragma once
// A 3D trigger volume that tells the stage when a collider with a given tag enters it.
#include "platform/scene/Component.h"

#include <string>

class OC_Trigger3DCollider : public engine::Component {
public:
    std::string coll_tag;

    void OnTriggerEnter(engine::Collider3D& other) override;
};
