/*
 * Counts the time since the last touch and, past idleSeconds, pulses rings over the interactables
 * available at that moment. The first frame of a pulse calls place to find the targets, later
 * frames animate the rings, and the rest phase hides them so that the next pulse searches again.
 * rings_ is a pool that is kept and reused, sizes_[i] is the full diameter for rings_[i], and
 * placed_ tells whether the current pulse has been laid out.
 */
#include "input/IdleHint.h"

#include "input/InputController.h"
#include "input/InteractableController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/Preferences.h"

#include <algorithm>
#include <cmath>

namespace {

// The diameter that covers a collider's outline, in world units; 0 when it has none.
// `shape` is the caller's storage, reused from one pulse to the next.
float coverDiameter(const engine::Collider2D& c, engine::ColliderShape& shape) {
    if (!c.describe(shape)) return 0;
    const engine::Vector3 s = c.transform().lossyScale();
    // The larger absolute scale keeps mirrored and unevenly scaled objects covered: (-2, 1) counts
    // as 2.
    const float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    if (shape.circle) return 2 * shape.radius * scale;
    float r = 0;
    // Measured from the collider's offset, where the ring is centred. A centred box of 3 by 4 has
    // its corners 2.5 away, so the diameter is 5 before scaling.
    for (const auto& piece : shape.pieces)
        for (engine::Vector2 p : piece)
            r = std::max(r, std::hypot(p.x - c.offset.x, p.y - c.offset.y));
    return 2 * r * scale;
}

} // namespace

void IdleHint::Update() {
    InputController* in = InputController::Instance.get();
    const bool enabled = engine().prefs().GetInt(kPrefKey, 1) != 0;
    if (!enabled || !in || !in->allowInteraction || engine().input().touchCount() > 0) {
        idle_ = 0;
        hide();
        return;
    }
    // Unscaled time keeps the wait and the pulses at the same pace when the game's time scale
    // changes or is 0.
    idle_ += engine().time().unscaledDeltaTime();
    if (idle_ < idleSeconds) return;
    const float period = pulseSeconds + restSeconds;
    // With the default times a pulse starts every 4 seconds. At 13 idle seconds the phase is 1,
    // inside the 1.4 of the second pulse.
    const float phase = std::fmod(idle_ - idleSeconds, period);
    if (phase >= pulseSeconds) {
        hide();
        return;
    }
    if (!placed_) place();
    // Swells from 0.7 to 0.95 of the size that covers the target while it fades in and out.
    const float t = phase / pulseSeconds;
    // Half a sine wave: zero at both ends of the pulse and full half-way, so rings neither pop in
    // nor vanish abruptly.
    const float alpha = std::sin(3.14159265f * t);
    for (size_t i = 0; i < sizes_.size(); ++i)
        if (engine::SpriteRenderer* r = rings_[i].get()) {
            const float d = sizes_[i] * (0.7f + 0.25f * t);
            r->size = {d, d};
            r->radius = d * 0.44f;
            r->color = engine::Color(ringColor.r, ringColor.g, ringColor.b, ringColor.a * alpha);
        }
}

int IdleHint::shownRings() const {
    int n = 0;
    // The pool can be longer than the current pulse needs, so sizes_ sets how many rings count.
    for (size_t i = 0; i < sizes_.size() && i < rings_.size(); ++i)
        if (engine::SpriteRenderer* r = rings_[i].get(); r && r->gameObject().activeSelf()) ++n;
    return n;
}

engine::SpriteRenderer* IdleHint::ring(size_t i) {
    while (rings_.size() <= i) {
        engine::SceneObject* o = world().CreateObject("HintRing", &transform(), false);
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->shape = engine::SpriteShape::Ring;
        r->sortingOrder = sortingOrder;
        rings_.emplace_back(r);
    }
    return rings_[i].get();
}

void IdleHint::place() {
    // Set even when nothing is found, so that an empty search is not repeated on every frame of
    // the pulse.
    placed_ = true;
    sizes_.clear();
    found_.clear();
    world().FindObjectsOfType(found_, false);
    for (InteractableController* ic : found_) {
        if (!ic->isActiveAndEnabled() || !ic->canInteract) continue;
        // "Nothing" is the state of a thing that has gone dark for good (a used window).
        if (engine::Animator* a = ic->Anim(); a && a->GetCurrentStateName() == "Nothing") continue;
        auto* col = ic->GetComponent<engine::Collider2D>();
        if (!col || !col->isActiveAndEnabled()) continue;
        const float d = coverDiameter(*col, shape_);
        if (!(d > 0)) continue;
        engine::SpriteRenderer* r = ring(sizes_.size());
        if (!r) break;
        engine::Vector3 p = ic->transform().position();
        r->transform().setPosition({p.x + col->offset.x, p.y + col->offset.y, p.z - 0.05f});
        r->gameObject().SetActive(true);
        // Added only once the target has its ring, so skipped objects leave no gaps and both lists
        // share one index.
        sizes_.push_back(d);
    }
}

void IdleHint::hide() {
    // Update calls this on every touched or resting frame; only the first call after a pulse has
    // work to do.
    if (!placed_) return;
    placed_ = false;
    for (auto& r : rings_)
        if (engine::SpriteRenderer* s = r.get()) s->gameObject().SetActive(false);
    sizes_.clear();
}

VELUN_REGISTER_TYPE(IdleHint, engine::Component) {
    type.executionOrder(-40); // a long-lived manager: before the stages
    type.field("idleSeconds", &IdleHint::idleSeconds)
        .field("pulseSeconds", &IdleHint::pulseSeconds)
        .field("restSeconds", &IdleHint::restSeconds)
        .field("ringColor", &IdleHint::ringColor)
        .field("sortingOrder", &IdleHint::sortingOrder);
}
