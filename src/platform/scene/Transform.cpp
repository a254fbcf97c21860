/*
 * Stores only local values and derives world ones on demand through the parent chain; the world
 * setters convert back to local before storing. Changes stamp just the transform they touch, and
 * worldPoseChangedSince looks for newer stamps up the chain, so nothing is pushed down to
 * children. Re-parenting goes through the same setters when the world pose is to stay.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace engine {

// Divides per axis, with 0 for a zero divisor instead of infinity or NaN: (6, 4, 5) by (2, 0, 5)
// gives (3, 0, 1).
static Vector3 safeDiv(Vector3 a, Vector3 b) {
    auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

// Exact comparisons: a write of the same value (an animator holding a pose) is not a move. The value is
// stored all the same, so that what is read back is always what was written.
static bool same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void Transform::setLocalPosition(Vector3 p) {
    bool moved = !same(p, localPosition_);
    localPosition_ = p;
    if (moved) touch();
}

void Transform::setLocalRotation(Quaternion q) {
    assignLocalRotation(q.normalized());
}

// Stores the quaternion as given, without normalizing. Components are compared, so q and -q count
// as a move although they turn alike.
void Transform::assignLocalRotation(Quaternion q) {
    bool moved = q.x != localRotation_.x || q.y != localRotation_.y || q.z != localRotation_.z ||
                 q.w != localRotation_.w;
    localRotation_ = q;
    if (moved) touch();
}

void Transform::setLocalScale(Vector3 s) {
    bool moved = !same(s, localScale_);
    localScale_ = s;
    if (moved) touch();
}

bool Transform::worldPoseChangedSince(uint64_t generation) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t->changed_ > generation) return true;
    return false;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 world) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quaternion world) {
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

// Multiplies scales axis by axis and leaves rotations out of account.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position (1, 0, 0), local
    // (3, 0, 0) becomes (7, 0, 0) in the parent's space.
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, starting from the outermost parent: 7 less 1, over 2, is 3
// again. An axis with zero scale yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return safeDiv(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A transform can't become its own ancestor.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;
    // Read before detaching, because these values and the active state depend on the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    detachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // Needed even if the local values stay the same, since the new parent can change the world
    // pose.
    touch();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // A world scale of 6 under a parent scale of 2 becomes a local 3.
        setLocalScale(parent_ ? safeDiv(ws, parent_->lossyScale()) : ws);
    }
    owner_->hierarchyChanged(wasActive);
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    parent_ = nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b/" finds the same as "a/b"; an empty path returns this
        // transform.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name() == part) {
                // The first child of that name is taken, and its later siblings aren't tried if
                // the rest of the path fails.
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as its own child here; a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

} // namespace engine
