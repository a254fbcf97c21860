#pragma once
// What the two curve followers share: the chain of path roots, the curve and segment in hand, the event
// names, and setting up the next curve of the current path.
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

class CurvePathFollower : public engine::Component {
public:
    bool isEventKey_PathDone = true;
    bool isEventKey_AllPathDone = true;
    std::string eventKey_PathDone;
    std::string eventKey_AllPathsDone;
    std::vector<engine::Ref<engine::SceneObject>> Paths;
    std::vector<engine::Ref<engine::SceneObject>> curvesInPath;
    int currentPath = 0;
    int currentCurveInPath = 0;
    std::vector<engine::Ref<engine::SceneObject>> route;
    int currentRoute = 0;
    std::vector<engine::Ref<engine::SceneObject>> routePoints;
    engine::Vector3 starPosition{};
    engine::Vector3 p0{}, p1{}, p2{}, p3{};

    void Awake() override;

protected:
    // Fills curvesInPath from the root at currentPath; an index outside Paths or an empty slot is logged
    // (one past the end is the normal end of the chain and empties it quietly).
    void fillCurves();
    // Disables interaction; false when no curve is left. Otherwise the next curve and its first segment
    // are in hand.
    bool setUpNextCurve();
    // The control points of segment `index` of the running curve.
    void loadSegment(int index);
    // Places the object at B(t) of the running segment; false when it lacks four control points.
    bool place(float t);
    const char* kind_ = "FollowCurvePath";
};
