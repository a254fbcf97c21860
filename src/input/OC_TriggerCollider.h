#pragma once
// A 2D trigger area that tells the stage when a collider with a given tag enters it and, unless told not
// to, when it leaves.
#include "input/ObjectController.h"

#include <string>

class OC_TriggerCollider : public ObjectController {
public:
    std::string coll_tag;
    bool detectExit = true;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};
