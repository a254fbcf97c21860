/*
 * Resolves a PropertyTarget to a live object, and where needed a component, once at construction,
 * then copies floats between the caller's array and that property. The caller's array holds just
 * the driven channels from index 0; get and set map them to channels first to first + count - 1 of
 * the full value. Both do nothing while valid() is false, so get then leaves the caller's array as
 * it was.
 */
#include "platform/animation/PropertyBinding.h"

#include "platform/data/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace engine {

SceneObject* PropertyBinding::findObject(SceneObject& from, std::string_view path) {
    if (path.empty() || path == ".") return &from;
    if (path.front() == '/') return from.world().FindIncludingInactive(path);
    if (path.substr(0, 2) == "./") path.remove_prefix(2);
    Transform* t = from.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

Component* PropertyBinding::findComponent(SceneObject& on, const TypeInfo& type) {
    // The first live match in component order wins, so a second component of the same type is not
    // reached while the first is there.
    for (auto& c : on.components())
        if (!c->destroyPending() && type.isInstance(*c)) return c.get();
    return nullptr;
}

// Keeps the address of `target`, not a copy, so the PropertyTarget must outlive the binding.
// object_ is set last: when the component is missing it stays empty, and valid() fails on it.
PropertyBinding::PropertyBinding(SceneObject& root, const PropertyTarget& target) : target_(&target) {
    SceneObject* o = findObject(root, target.path);
    if (!o) return;
    if (target.kind == PropertyTarget::Kind::Enabled || target.kind == PropertyTarget::Kind::Field) {
        Component* c = target.type ? findComponent(*o, *target.type) : nullptr;
        if (!c) return;
        component_ = Ref<Component>(c);
    }
    object_ = Ref<SceneObject>(o);
}

bool PropertyBinding::valid() const {
    if (!target_ || !object_) return false;
    if (target_->kind == PropertyTarget::Kind::Enabled || target_->kind == PropertyTarget::Kind::Field)
        return static_cast<bool>(component_);
    return true;
}

void PropertyBinding::get(float* out) const {
    if (!valid()) return;
    const PropertyTarget& t = *target_;
    SceneObject& o = *object_;
    // Single-value kinds fill only channel 0, and the rest stay 0.
    float all[4] = {0, 0, 0, 0};
    switch (t.kind) {
    case PropertyTarget::Kind::Position: {
        Vector3 p = o.transform().localPosition();
        all[0] = p.x, all[1] = p.y, all[2] = p.z;
        break;
    }
    case PropertyTarget::Kind::Rotation: {
        Vector3 e = o.transform().localEulerAngles();
        all[0] = e.x, all[1] = e.y, all[2] = e.z;
        break;
    }
    case PropertyTarget::Kind::Scale: {
        Vector3 s = o.transform().localScale();
        all[0] = s.x, all[1] = s.y, all[2] = s.z;
        break;
    }
    case PropertyTarget::Kind::Active:
        all[0] = o.activeSelf() ? 1.0f : 0.0f;
        break;
    case PropertyTarget::Kind::Enabled:
        all[0] = component_->enabled() ? 1.0f : 0.0f;
        break;
    case PropertyTarget::Kind::Field:
        t.field->getValues(*component_, all);
        break;
    }
    // With first 1 and count 2, channels 1 and 2 land in out[0] and out[1].
    for (int i = 0; i < t.count; ++i)
        out[i] = all[t.first + i];
}

void PropertyBinding::set(const float* in) const {
    if (!valid()) return;
    const PropertyTarget& t = *target_;
    SceneObject& o = *object_;
    Transform& tr = o.transform();
    // Overlays the driven axes on the current vector. With first 2, count 1 and in[0] = 9, (1, 2,
    // 3) becomes (1, 2, 9); a uniform target gives (9, 9, 9).
    auto merge = [&](Vector3 v) {
        float all[3] = {v.x, v.y, v.z};
        if (t.uniform)
            all[0] = all[1] = all[2] = in[0];
        else
            for (int i = 0; i < t.count; ++i)
                all[t.first + i] = in[i];
        return Vector3{all[0], all[1], all[2]};
    };
    switch (t.kind) {
    case PropertyTarget::Kind::Position:
        tr.setLocalPosition(merge(tr.localPosition()));
        break;
    case PropertyTarget::Kind::Rotation:
        // Only the driven angles change; a z-only curve leaves x and y as they are.
        tr.setLocalEulerAngles(t.count == 3 ? Vector3{in[0], in[1], in[2]} : merge(tr.localEulerAngles()));
        break;
    case PropertyTarget::Kind::Scale:
        tr.setLocalScale(merge(tr.localScale()));
        break;
    case PropertyTarget::Kind::Active:
        // Flags travel as floats and are on only above 0.5; exactly 0.5 is off.
        o.SetActive(in[0] > 0.5f);
        break;
    case PropertyTarget::Kind::Enabled:
        component_->setEnabled(in[0] > 0.5f);
        break;
    case PropertyTarget::Kind::Field: {
        float all[4] = {0, 0, 0, 0};
        // setValues takes the whole field, so a partly driven one is read first. With valueCount
        // 4, first 3 and count 1, channels 0 to 2 would otherwise be written as 0.
        if (t.count < t.field->valueCount) t.field->getValues(*component_, all);
        for (int i = 0; i < t.count; ++i)
            all[t.first + i] = in[i];
        t.field->setValues(*component_, all);
        break;
    }
    }
}

} // namespace engine
