// Pose stamps: every way of moving a transform marks it and, through it, its children; writing the pose a
// transform already holds marks nothing, so an animator holding a pose costs the physics world no re-read.
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

// Each case takes the current pose generation, performs one action and then asks the parent and
// the child whether their world pose changed since. The two flags in a case are the expected
// answers, so a mark that is missing and a mark too many both fail.
TEST(TransformPoseStamp, EveryMoveMarksTheTransformAndItsChildrenAndNoOtherWriteDoes) {
    struct Case {
        const char* what;
        std::function<void(Transform& parent, Transform& child, Transform& other)> act;
        bool parentMoved, childMoved;
    } cases[] = {
        {"local position",
         [](Transform& p, Transform&, Transform&) {
             p.setLocalPosition({1, 0, 0});
         },
         true, true},
        {"world position",
         [](Transform& p, Transform&, Transform&) {
             p.setPosition({0, 2, 0});
         },
         true, true},
        {"translate",
         [](Transform&, Transform& c, Transform&) {
             // Marks travel down the hierarchy and not up: moving the child leaves the parent
             // unmarked.
             c.Translate({0, 0, 1});
         },
         false, true},
        {"local rotation",
         [](Transform& p, Transform&, Transform&) {
             p.setLocalEulerAngles({0, 0, 30});
         },
         true, true},
        {"world rotation",
         [](Transform&, Transform& c, Transform&) { c.setRotation(Quaternion::Euler(0, 0, 5)); }, false,
         true},
        {"rotate",
         [](Transform& p, Transform&, Transform&) {
             p.Rotate({0, 0, 90});
         },
         true, true},
        {"scale",
         [](Transform& p, Transform&, Transform&) {
             p.setLocalScale({2, 2, 1});
         },
         true, true},
        {"re-parented", [](Transform&, Transform& c, Transform& o) { c.SetParent(&o); }, false, true},
        {"parent re-parented", [](Transform& p, Transform&, Transform& o) { p.SetParent(&o, false); }, true,
         true},
        {"same values written",
         [](Transform& p, Transform& c, Transform&) {
             p.setLocalPosition(p.localPosition());
             p.setLocalRotation(p.localRotation());
             p.setLocalScale(p.localScale());
             // The same rule holds for a world-space write: setting the position the child already
             // has must not count as a move.
             c.setPosition(c.position());
             // The child has not been rotated, so zero angles are the values it already holds.
             c.setLocalEulerAngles({0, 0, 0});
         },
         false, false},
        {"another object moved",
         [](Transform&, Transform&, Transform& o) {
             o.setPosition({5, 5, 5});
         },
         false, false},
    };
    // One world serves all the cases, so objects with the same names pile up in it. The cases
    // therefore work through the returned references and do not look objects up by name.
    velun::test::EngineFixture f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        World& w = f->world();
        Transform& parent = w.CreateObject("Parent")->transform();
        Transform& child = w.CreateObject("Child", &parent)->transform();
        Transform& other = w.CreateObject("Other")->transform();
        // Placed off the parent's origin so that turning or scaling the parent really moves the
        // child. It has to come before the generation is read, or this write would itself count as
        // a change.
        child.setLocalPosition({0, 1, 0});
        const uint64_t seen = Transform::poseGeneration();
        k.act(parent, child, other);
        EXPECT_EQ(parent.worldPoseChangedSince(seen), k.parentMoved);
        EXPECT_EQ(child.worldPoseChangedSince(seen), k.childMoved);
        // Asked against the newest generation, nothing has changed. A reader that stores the
        // generation after each look therefore sees a move once and not again.
        EXPECT_FALSE(child.worldPoseChangedSince(Transform::poseGeneration()));
    }
}
