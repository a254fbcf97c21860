/*
 * Carries the stage from the opening cinematic to the end of the scene as a chain of steps, each
 * one started by an event, a timer or a stroke. The end of a cinematic arrives as cmDone under the
 * name of the director's object, and delayed steps are invoked by method name. Touching the words
 * reads the ropes and makes the tower swipeable; three sideways rocks and one swipe up then open
 * the cutting. The rope counters have to be filled before the first cut, and letGoStarted, shaken
 * and ended keep steps from running twice or too early. Where a cinematic cannot play, the code
 * calls the step that its end would have brought.
 */
#include "stages/SC_LighthouseBreaking.h"

#include "audio/FMODSoundManager.h"
#include "core/AchievementsManager.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "input/CursorController.h"
#include "input/IC_Swipe.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_TriggerCollider.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/TextController.h"

#include <algorithm>
#include <cmath>

namespace {

const char* kWho = "SC_LighthouseBreaking: ";

// Reads 0 for a missing director, so Init_SubStage_Begin can work out its times before it knows
// whether the opening will play.
float durationOf(const engine::Ref<engine::CinematicDirector>& director) {
    const engine::CinematicDirector* d = director.get();
    return d ? static_cast<float>(d->duration()) : 0;
}

} // namespace

// Zero doubles as the refusal, so callers test for a value above 0 and need no second flag. "007"
// gives 7, while "0", "-1" and "rope" all give 0.
int SC_LighthouseBreaking::ParseCount(const std::string& name) {
    // Decimal digits only: no sign, no spaces, and small enough never to overflow.
    if (name.empty() || name.size() > 9) return 0;
    int value = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return 0;
        // Moves the digits read so far up one place and adds the new one: "12" goes 0, 1, 12. Nine
        // digits give at most 999999999, which a 32-bit int holds.
        value = value * 10 + (c - '0');
    }
    return value;
}

// The stage's directors are authored switched off; one plays through the cinematic manager, which
// announces its end. False when there is nothing to play.
bool SC_LighthouseBreaking::startCinematic(engine::CinematicDirector* director) {
    // A director on its way out counts as missing, so the caller takes its fallback instead of
    // waiting for an end.
    if (!director || director->destroyPending()) return false;
    director->setEnabled(true);
    return CinematicManager::Start(director);
}

// The input flags are set before the first sub-stage, because that call can already run as far as
// TriggerText_LetGo when both the opening and the words are missing.
void SC_LighthouseBreaking::Start() {
    StageBaseController::Start();
    // The input controller outlives scenes: a pan left on by the tower before would take every stroke that
    // misses a rope, and the blade would never cut.
    if (InputController* input = InputController::Instance.get()) {
        input->allowPaneo = false;
        input->allowNinjaCut = false;
    }
    Init_SubStage_Begin();
}

// The listeners are bound before the opening is started, so an end announced early is still heard.
void SC_LighthouseBreaking::Init_SubStage_Begin() {
    engine::CinematicDirector* opening = director_begin.get();
    if (opening)
        EventManager::StartListening(
            opening->gameObject().name(), EventKey_CinematicManager::cmDone,
            EventListener::Bind(this, &SC_LighthouseBreaking::Delete_SubStage_Begin));
    if (TextController* text = txt_letgo.get())
        EventManager::StartListening(text->gameObject().name(), EventKey_IC::Begin,
                                     EventListener::Bind(this, &SC_LighthouseBreaking::TriggerText_LetGo));
    else
        engine().log().warn(std::string(kWho) +
                            "no text to let go with; the breaking starts when the opening is over");

    const float duration = durationOf(director_begin);
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get()) {
        sound->LerpParameter(stageMusic, "Fondo vuelo de ave", 100, 0, 3, 0, false, false);
        sound->LerpParameter(stageMusic, "Final del ave", 100, 0, duration, 0, true, false);
    }
    if (!startCinematic(opening)) {
        // Without the opening nothing would ever hand the stage over: go straight to the words.
        engine().log().warn(std::string(kWho) + "no opening cinematic to play; the words come at once");
        // Does by hand what cmDone and the timers would have brought, including the breaking
        // itself when there are no words to touch.
        Delete_SubStage_Begin();
        ActivateText_LetGo();
        AllowInput();
        if (!txt_letgo) TriggerText_LetGo();
        return;
    }
    // An opening of length 10 brings the words at 7.9, while it still plays, and input at 10.5,
    // after it. One shorter than 2.1 would give a negative delay, which max turns into 0.
    Invoke("ActivateText_LetGo", std::max(0.0f, duration - 2.1f));
    Invoke("AllowInput", duration + 0.5f);
    if (!txt_letgo) Invoke("TriggerText_LetGo", duration + 0.5f);
}

// Runs when the opening reports its end, or directly from Init_SubStage_Begin when it cannot play.
void SC_LighthouseBreaking::Delete_SubStage_Begin() {
    Delete_SubStage(0);
}

void SC_LighthouseBreaking::ActivateText_LetGo() {
    if (TextController* text = txt_letgo.get()) text->TriggerAppearTextAnimation();
    // Reported even when there is no text to show, so it does not depend on how the scene is
    // filled.
    AchievementsManager::ReportIfRunning(7);
}

// Serves two moments, after the opening and after the shake. The shaken flag tells them apart:
// before the ropes are read both counters are 0, and 0 >= 0 would end the stage at once. The test
// of ended keeps a late call from giving back the input that TriggerEnd has taken away.
void SC_LighthouseBreaking::AllowInput() {
    if (ended) return;
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(false);
    // Ropes that can never be cut were counted when the ropes were read; if that was all of them the
    // lighthouse goes as soon as the shake is over.
    if (shaken && num_ropes_done >= num_ropes) {
        engine().log().warn(std::string(kWho) + "no rope is left to cut; the lighthouse rises");
        TriggerEnd();
    }
}

void SC_LighthouseBreaking::TriggerText_LetGo() {
    // The words are touched once; a second touch while they fade must not start the breaking again.
    if (letGoStarted) return;
    letGoStarted = true;
    Init_SubStage_LighthouseRopes();
    // This first lean is not counted as a swipe. It sets previousDir to Left, so the first
    // sideways stroke that moves the tower is one to the right.
    MoveTower(Direction::Left);
    // Switched on last, when the swipe's handlers and the rope lists are ready for the player's
    // first stroke.
    if (engine::Collider2D* coll = coll_lighthouse.get()) coll->setEnabled(true);
}

void SC_LighthouseBreaking::Init_SubStage_LighthouseRopes() {
    readRopes();
    if (engine::Collider2D* coll = coll_lighthouse.get()) {
        if (IC_Swipe* swipe = coll->GetComponent<IC_Swipe>()) {
            // These two handlers belong to the rocking only: Swipe_DoAction replaces FailAnimation
            // after the third rock, and DesactivateReturningAnimation replaces DoneAnimation
            // shortly after. Each lambda keeps a bare pointer to the swipe it is stored in, so it
            // must not be copied to something that outlives that swipe.
            swipe->DoneAnimation = [swipe] { swipe->ReturnOriginalPosition(); };
            swipe->FailAnimation = [swipe] { swipe->HorizontalMovementFail(); };
        }
    }
    Init_Events_LighthouseRopes();
}

// Listeners are told apart by the name of the director's object, so the directors need distinct
// names. If the shake and the closing shared one, the end of the shake would also end the scene.
void SC_LighthouseBreaking::Init_Events_LighthouseRopes() {
    if (engine::CinematicDirector* shake = director_shake.get())
        EventManager::StartListening(shake->gameObject().name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &SC_LighthouseBreaking::AllowInput));
    if (engine::CinematicDirector* end = director_end.get())
        EventManager::StartListening(
            end->gameObject().name(), EventKey_CinematicManager::cmDone,
            EventListener::Bind(this, &SC_LighthouseBreaking::Delete_Events_LighthouseRopes));
}

// Reads the ropes under `ropes`: every child but one should be a rope named 1, 2, ... N. A layout that
// breaks that rule is logged, and any rope number that no rope can ever break is counted as broken from
// the start, so the stage never waits for it.
void SC_LighthouseBreaking::readRopes() {
    // Cleared first, so a second reading starts from nothing instead of adding to the earlier
    // count.
    ropes_done.clear();
    num_ropes_done = 0;
    engine::SceneObject* parent = ropes.get();
    if (!parent) {
        num_ropes = 0;
        engine().log().warn(std::string(kWho) + "no ropes to cut");
        return;
    }
    engine::Transform& t = parent->transform();
    const int children = t.childCount();
    // A first guess from the child count: six children mean five ropes and one other object. An
    // empty parent gives 0, not -1.
    num_ropes = std::max(0, children - 1);

    // A rope's number is at most the number of children: one named past that could never be the last of a
    // complete set (and a huge one must not size the lists).
    std::vector<int> others;
    int highest = 0;
    for (int i = 0; i < children; ++i) {
        const std::string& name = t.GetChild(i)->gameObject().name();
        const int n = ParseCount(name);
        // Names fall three ways. Among five children, "7" is only logged, "3" can raise the
        // highest number, and "knot" goes to the others.
        if (n > children)
            engine().log().warn(std::string(kWho) + "rope " + name + " is numbered past the " +
                                std::to_string(children) + " children of " + parent->name() +
                                "; it can never count");
        else if (n > 0)
            highest = std::max(highest, n);
        else
            others.push_back(i);
    }
    if (others.size() != 1) {
        std::string names;
        for (int i : others)
            names += (names.empty() ? "\"" : ", \"") + t.GetChild(i)->gameObject().name() + "\"";
        engine().log().warn(std::string(kWho) + "the ropes' parent " + parent->name() +
                            " should hold exactly one child that is not a rope; it holds " +
                            std::to_string(others.size()) + (names.empty() ? "" : " (" + names + ")") +
                            ", which can never count as ropes");
    }
    // The highest number wins over the guess. Children named 1, 2, 4 and one other give a guess of
    // 3 but a highest of 4, so num_ropes becomes 4 and the absent rope 3 is counted as cut further
    // down.
    if (highest != num_ropes) {
        engine().log().warn(std::string(kWho) + "the ropes should be named 1 to " +
                            std::to_string(num_ropes) + "; the ropes counted are 1 to " +
                            std::to_string(highest));
        num_ropes = highest;
    }
    // Sized only now that num_ropes is final. Rope n lives at index n - 1 here and in the two
    // lists below.
    ropes_done.assign(static_cast<size_t>(num_ropes), false);

    // Which numbers have a rope that can break: one with a segment (a child named with a positive count)
    // that carries a collider.
    std::vector<int> carriers(static_cast<size_t>(num_ropes), 0);
    std::vector<bool> breakable(static_cast<size_t>(num_ropes), false);
    for (int i = 0; i < children; ++i) {
        engine::Transform* rope = t.GetChild(i);
        const int n = ParseCount(rope->gameObject().name());
        // Lets through only numbers that have a slot, so n - 1 is a valid index below.
        if (n <= 0 || n > num_ropes) continue;
        // Ropes with the same number share one slot, and one of them with a segment to cut is
        // enough to make the number breakable.
        ++carriers[static_cast<size_t>(n - 1)];
        for (int k = 0; k < rope->childCount(); ++k) {
            engine::SceneObject& segment = rope->GetChild(k)->gameObject();
            // A segment named "0" does not qualify, since TriggerEnterColliderAction ignores a
            // count of 0 and could never break it.
            if (ParseCount(segment.name()) > 0 && segment.GetComponent<engine::Collider2D>())
                breakable[static_cast<size_t>(n - 1)] = true;
        }
    }
    for (int n = 1; n <= num_ropes; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        std::string problem;
        if (carriers[i] == 0)
            problem = "no rope is named " + std::to_string(n);
        else if (!breakable[i])
            problem = "rope " + std::to_string(n) + " has no segment that can be cut";
        if (carriers[i] > 1)
            engine().log().warn(std::string(kWho) + std::to_string(carriers[i]) + " ropes are named " +
                                std::to_string(n) + "; they count as one");
        if (problem.empty()) continue;
        engine().log().warn(std::string(kWho) + problem + "; it is counted as cut");
        // Marked as well as counted, so a later cut under the same number cannot add to the total
        // a second time.
        ropes_done[i] = true;
        ++num_ropes_done;
    }
}

// An index outside the list is ignored, so a scene may supply fewer cracks than are asked for: the
// rocks ask for 0 to 2, and the shake that follows them for 3.
void SC_LighthouseBreaking::setCrack(int index) {
    if (index < 0 || index >= static_cast<int>(anim_crackingThunder.size())) return;
    if (engine::Animator* crack = anim_crackingThunder[static_cast<size_t>(index)].get())
        crack->SetBool("Interact", true);
}

// Tolerates short lists and empty entries in the same way. It only switches objects on; nothing in
// this stage switches them off again.
void SC_LighthouseBreaking::activateFeedback(const std::vector<engine::Ref<engine::SceneObject>>& list,
                                             int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    if (engine::SceneObject* o = list[static_cast<size_t>(index)].get()) o->SetActive(true);
}

// The swipe counter is read here before the caller raises it. The opening lean uses left effect 0,
// and the three rocks then use right 0, left 1 and right 2, so each list is indexed by rock and
// not by its own uses.
void SC_LighthouseBreaking::MoveTower(Direction dir) {
    InputController* input = InputController::Instance.get();
    const int n = num_lighousehorizontalswipes;
    IC_Swipe* tower = ic_tower.get();
    if ((dir != Direction::Left && dir != Direction::Right) || !tower) {
        // A refused move still releases the selected object, just as a completed one does.
        if (input) input->currentObjectSelected.reset();
        return;
    }
    previousDir = dir;
    setCrack(n);
    activateFeedback(dir == Direction::Left ? anim_feedbackSwipeLeft : anim_feedbackSwipeRight, n);
    engine::Transform& t = tower->transform();
    // The step is relative to where the tower stands. With a step of 10 and a start at x = 0, the
    // opening lean puts it at -10 and a move to the right from there brings it back to 0.
    const float x = t.position().x + (dir == Direction::Left ? -desplazamiento : desplazamiento);
    t.setPosition({x, -2.53f, 10});
    // The lower parts stay under the stage: only the tower above them rocks.
    const float stageX = transform().position().x;
    for (const auto& ref : lighthouseLower)
        if (engine::SceneObject* part = ref.get())
            part->transform().setPosition({stageX, part->transform().position().y, 10});
    if (input) input->currentObjectSelected.reset();
}

// Works in two phases on the same component: sideways strokes until the third rock, then a single
// stroke up. Strokes that do not fit the current phase leave the counter and the tower as they
// are.
void SC_LighthouseBreaking::Swipe_DoAction(IC_Swipe* ic_object, Direction dir) {
    if (!ic_object) return;
    // A reference, so ++n raises the stage's own counter. MoveTower runs before the increase and
    // sees the old value: the third rock uses index 2, and only then does n become 3.
    int& n = num_lighousehorizontalswipes;
    if (n <= 2 && ic_object->allowedDirection == Direction::HorizontalSides) {
        // A stroke of practically no length has no side to read, so the tower goes to the side
        // opposite its last lean and the rock still counts.
        if (ic_object->swipeDirection.magnitude() < 0.00001f) {
            MoveTower(previousDir == Direction::Left ? Direction::Right : Direction::Left);
            ++n;
        } else if (dir != previousDir) {
            MoveTower(dir);
            ++n;
        } // a stroke to the side the tower already leans to moves nothing
        // Three rocks have loosened it: from now on only a swipe up counts, and it shakes the tower free.
        if (n == 3) {
            ic_object->trigguerDistance = 0.01f;
            ic_object->allowedDirection = Direction::Up;
            ic_object->FailAnimation = [ic_object] { ic_object->VerticalMovementFail(); };
            // Delayed, so the DoneAnimation of the rocking phase stays in place a little longer
            // for this third stroke.
            Invoke("DesactivateReturningAnimation", 0.5f);
            ic_object->speed = 80;
            ic_object->totaldistance = 0.7f;
            // The sign may be flipped only once. That holds because this block runs as n reaches
            // 3, after which the outer test for n <= 2 fails.
            ic_object->distancetomove = -ic_object->distancetomove;
            for (const auto& ref : rb_lighthouseRopes)
                if (engine::Rigidbody2D* body = ref.get())
                    body->constraints = engine::RigidbodyConstraints2D::FreezeRotation;
        }
        // The third sideways stroke ends here too, so the swipe up has to be a stroke of its own.
        return;
    }
    if (dir != Direction::Up) {
        // The mark is cleared so that the swipe up can be tried again after a stroke to another
        // side.
        ic_object->hasBeenSwiped = false;
        return;
    }
    // Set before the shake is started, because AllowInput may be called a few lines below and
    // needs it to check whether a rope is left.
    shaken = true;
    InputController* input = InputController::Instance.get();
    if (input) {
        // The blade is allowed already, but interaction stays off until AllowInput gives it back
        // after the shake.
        input->allowNinjaCut = true;
        input->DisableInteraction();
    }
    if (!startCinematic(director_shake.get())) {
        engine().log().warn(std::string(kWho) + "no shake cinematic to play; the ropes can be cut at once");
        AllowInput();
    }
    activateFeedback(anim_feedbackSwipeAbove, 0);
    // These effects are timed from the swipe, not from the cinematic, so they come even when no
    // shake can play.
    Invoke("ActivateRocks", 0.3f);
    Invoke("ActivateSecondStonesbove", 3.1f);
    Invoke("ActivateRocks2", 3.13f);
    // The assignment replaces the earlier constraints: the tower can now move up and down, while x
    // and the rotation stay frozen.
    if (engine::Rigidbody2D* body = rb_lighthouse.get())
        body->constraints =
            engine::RigidbodyConstraints2D::FreezePositionX | engine::RigidbodyConstraints2D::FreezeRotation;
    // The swipe goes last, since the object controller and its collider are reached through it.
    if (ObjectController* oc = ic_object->ObjectController()) {
        if (engine::Collider2D* coll = oc->coll()) world().Destroy(coll);
        world().Destroy(oc);
    }
    world().Destroy(ic_object);
}

// By the time this runs the player may already have swiped up, which destroys the collider and the
// swipe. That is why both are tested for being absent and for being on their way out.
void SC_LighthouseBreaking::DesactivateReturningAnimation() {
    engine::Collider2D* coll = coll_lighthouse.get();
    if (!coll || coll->destroyPending()) return;
    if (IC_Swipe* swipe = coll->GetComponent<IC_Swipe>(); swipe && !swipe->destroyPending())
        swipe->DoneAnimation = [swipe] { swipe->StopInertiaAnimation(); };
}

void SC_LighthouseBreaking::ActivateRocks() {
    activateFeedback(anim_feedbackSwipeAbove, 2);
}

void SC_LighthouseBreaking::ActivateSecondStonesbove() {
    // The counter stands at 3 once the rocking is done, so this opens the fourth crack, if the
    // list has one.
    setCrack(num_lighousehorizontalswipes);
    activateFeedback(anim_feedbackSwipeAbove, 1);
}

void SC_LighthouseBreaking::ActivateRocks2() {
    activateFeedback(anim_feedbackSwipeAbove, 3);
}

// Passes a click on as if the blade had entered the clicked collider, so both ways of cutting
// share one count. The cast may give null, which does no harm because the receiver leaves that
// argument unused.
void SC_LighthouseBreaking::Click_DoAction(InteractableController* ic_object) {
    if (!ic_object) return;
    auto* oc = dynamic_cast<OC_TriggerCollider*>(ic_object->ObjectController());
    TriggerEnterColliderAction(oc, ic_object->GetComponent<engine::Collider2D>());
}

// A segment's name is the number of hits it has left, and each hit writes it back one lower: "3"
// becomes "2", then "1", and the hit on "1" breaks it. Renaming a segment elsewhere therefore
// changes its strength.
void SC_LighthouseBreaking::TriggerEnterColliderAction(OC_TriggerCollider*, engine::Collider2D* collision) {
    if (!collision) return;
    engine::SceneObject& segment = collision->gameObject();
    const int a = ParseCount(segment.name());
    if (a <= 0) return;
    segment.setName(std::to_string(a - 1));
    engine::Animator* anim = segment.GetComponent<engine::Animator>();
    if (anim) anim->Play("Worn");
    // Here a is the count before this hit, so 1 means that this hit was the last one needed.
    if (a != 1) return;

    collision->setEnabled(false);
    engine::Transform* rope = segment.transform().parent();
    const int b = rope ? ParseCount(rope->gameObject().name()) : 0;
    if (anim) anim->Play("Break");
    // The range is tested before the list is indexed. A rope counts with its first broken segment;
    // breaking another segment of it still plays "Break" but adds nothing to the total.
    if (b < 1 || b > num_ropes || ropes_done[static_cast<size_t>(b - 1)]) return;
    ropes_done[static_cast<size_t>(b - 1)] = true;
    ++num_ropes_done;

    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    // With three ropes, the first and second cuts play the rope sound and stop here; the third
    // plays the rise and ends the stage.
    if (num_ropes_done < num_ropes) {
        if (sound) sound->PlayOneShot(sfx_ropeDone, engine::Vector3());
        return;
    }
    if (sound) sound->PlayOneShot(sfx_lighthouseRise, engine::Vector3());
    TriggerEnd();
}

void SC_LighthouseBreaking::TriggerEnd() {
    // Once: the last rope and an empty rope list after the shake cannot both end the stage.
    if (ended) return;
    ended = true;
    // Only the colliders are destroyed; the rope bodies themselves stay in the scene.
    for (const auto& ref : rb_lighthouseRopes)
        if (engine::Rigidbody2D* body = ref.get())
            if (auto* coll = body->GetComponent<engine::Collider2D>()) world().Destroy(coll);
    if (CursorController* cursor = CursorController::Instance.get())
        if (auto* coll = cursor->GetComponent<engine::Collider2D>()) world().Destroy(coll);
    // The swipe up destroyed this collider already; a reference that reads null, or one already on its
    // way out this frame, is left alone.
    if (engine::Collider2D* coll = coll_lighthouse.get(); coll && !coll->destroyPending())
        world().Destroy(coll);
    if (engine::Rigidbody2D* body = rb_lighthouse.get()) body->mass = 50;
    if (InputController* input = InputController::Instance.get()) {
        input->DisableInteraction();
        input->allowNinjaCut = false;
    }
    AchievementsManager::ReportIfRunning(8);
    if (!startCinematic(director_end.get())) {
        engine().log().warn(std::string(kWho) + "no closing cinematic to play; the stage ends at once");
        Delete_Events_LighthouseRopes();
    }
}

// Reached through the cmDone of the closing cinematic, or straight from TriggerEnd when that
// cannot play. The sub-stages are taken down before the scene is ended.
void SC_LighthouseBreaking::Delete_Events_LighthouseRopes() {
    Delete_SubStage(1);
    Delete_SubStage(2);
    EndScene();
}

// The step of two suits a list with two neighbouring bodies for each rope: of six entries, 0, 2
// and 4 are used, so each rope's parent is destroyed once.
void SC_LighthouseBreaking::DestroyRopes() {
    for (size_t i = 0; i < rb_lighthouseRopes.size(); i += 2)
        if (engine::Rigidbody2D* body = rb_lighthouseRopes[i].get())
            if (engine::Transform* parent = body->transform().parent())
                world().Destroy(&parent->gameObject());
}

// The names must match those given to Invoke letter for letter, odd spellings such as
// "ActivateSecondStonesbove" included. The counters, previousDir and the three flags are run-time
// state and are not registered.
VELUN_REGISTER_TYPE(SC_LighthouseBreaking, StageBaseController) {
    using C = SC_LighthouseBreaking;
    type.field("director_begin", &C::director_begin)
        .field("director_shake", &C::director_shake)
        .field("director_end", &C::director_end)
        .field("txt_letgo", &C::txt_letgo)
        .field("ic_tower", &C::ic_tower)
        .field("desplazamiento", &C::desplazamiento)
        .field("lighthouseLower", &C::lighthouseLower)
        .field("rb_lighthouse", &C::rb_lighthouse)
        .field("coll_lighthouse", &C::coll_lighthouse)
        .field("rb_lighthouseRopes", &C::rb_lighthouseRopes)
        .field("anim_feedbackSwipeRight", &C::anim_feedbackSwipeRight)
        .field("anim_feedbackSwipeLeft", &C::anim_feedbackSwipeLeft)
        .field("anim_feedbackSwipeAbove", &C::anim_feedbackSwipeAbove)
        .field("anim_crackingThunder", &C::anim_crackingThunder)
        .field("ropes", &C::ropes)
        .field("sfx_lighthouseRise", &C::sfx_lighthouseRise)
        .field("sfx_ropeDone", &C::sfx_ropeDone)
        .op("Init_SubStage_Begin", &C::Init_SubStage_Begin)
        .op("Delete_SubStage_Begin", &C::Delete_SubStage_Begin)
        .op("ActivateText_LetGo", &C::ActivateText_LetGo)
        .op("AllowInput", &C::AllowInput)
        .op("TriggerText_LetGo", &C::TriggerText_LetGo)
        .op("Init_SubStage_LighthouseRopes", &C::Init_SubStage_LighthouseRopes)
        .op("Init_Events_LighthouseRopes", &C::Init_Events_LighthouseRopes)
        .op("DesactivateReturningAnimation", &C::DesactivateReturningAnimation)
        .op("ActivateRocks", &C::ActivateRocks)
        .op("ActivateRocks2", &C::ActivateRocks2)
        .op("ActivateSecondStonesbove", &C::ActivateSecondStonesbove)
        .op("TriggerEnd", &C::TriggerEnd)
        .op("Delete_Events_LighthouseRopes", &C::Delete_Events_LighthouseRopes)
        .op("DestroyRopes", &C::DestroyRopes);
}
