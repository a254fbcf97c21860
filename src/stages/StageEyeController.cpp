/*
 * Runs a stage in four parts: a star pattern to repeat, a remembered scene, the eye with its tasks
 * and the sun, and the ending. The Init methods register listeners, and finished cinematics or the
 * fade named gotoeye call the next step; several steps are called directly when their cinematic is
 * missing. Touches and drops arrive through Click_DoAction, DoAction and Drag_DoAction, which tell
 * objects apart by name. The flags win, remembering, prayed and endActivated keep late or repeated
 * events from running a step again, while ramp and playEventOnCamera move the music alongside.
 */
#include "stages/StageEyeController.h"

#include "audio/FMODSoundManager.h"
#include "audio/MusicManager.h"
#include "audio/StarLight_Lighthouse_EventEmiter.h"
#include "core/AchievementsManager.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "input/CameraController.h"
#include "input/IC_BodyLights.h"
#include "input/IC_Drag.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/GoToPosition.h"
#include "presentation/ShaderTextureManager.h"
#include "presentation/TextController.h"

#include <algorithm>

namespace {
InputController* input() {
    return InputController::Instance.get();
}
void disableInteraction() {
    if (InputController* in = input()) in->DisableInteraction();
}
void playOneShotAtOrigin(const std::string& event) {
    // An empty name means that no sound was assigned, and it is passed over like a missing sound
    // manager.
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get(); sound && !event.empty())
        sound->PlayOneShot(event, engine::Vector3());
}
void play(const engine::Ref<engine::Animator>& anim, const char* state) {
    if (engine::Animator* a = anim.get()) a->Play(state);
}
float durationOf(const engine::CinematicDirector* director) {
    // A missing cinematic counts as 0 seconds, so a delay worked out from its length shrinks to
    // nothing instead of failing.
    return director ? static_cast<float>(director->duration()) : 0.0f;
}
} // namespace

void StageEyeController::Start() {
    StageBaseController::Start();
    // If the lookup finds nothing, the path keeps the value it had, possibly empty; its later uses
    // test for that.
    if (MusicManager* music = MusicManager::Instance.get())
        if (auto path = music->GetMusicString(nextLevelMusicName)) pnextLevelMusicName = *path;
    // Overrides the registered value, so the task music begins with parameter 1 in all cases.
    eyePuzzleStage = 1;
    validatePatterns();
    // The stars sing as they are shown: their notes are readied before the first showing needs them.
    for (const auto& ref : oc_patterns)
        if (ObjectController* s = ref.get()) {
            // The emitter can sit on the star's parent or on the star itself, so both are
            // prepared. Click_DoAction plays the one on the parent.
            if (engine::Transform* parent = s->transform().parent())
                if (auto* e = parent->gameObject().GetComponent<StarLight_Lighthouse_EventEmiter>())
                    engine().audio().prepareEvent(e->lightUpSFX);
            if (auto* e = s->GetComponent<StarLight_Lighthouse_EventEmiter>())
                engine().audio().prepareEvent(e->lightUpSFX);
        }
    // Comes after the notes are prepared, because the star part begins its first showing from
    // here.
    ChooseWhereToStartLevel();
    // Held as a member: it unsubscribes when the stage goes, so no task of a later scene calls a dead stage.
    taskStarted = IC_Click_Tasker::onTaskStarted.Subscribe([this] { PlaySFX_EyePuzzleTaskDone(); });
    if (engine::Camera* cam = cam_level.get())
        if (ShaderTextureManager* shared = ShaderTextureManager::Instance.get())
            cam->targetTexture = shared->tex;
}

void StageEyeController::OnDestroy() {
    taskStarted.reset();
    StageBaseController::OnDestroy();
}

bool StageEyeController::IsPatternSound() const {
    // Asks for a pattern that is not empty, has as many entries as there are stars and names
    // existing stars. Repeats pass: 1, 1, 2 is accepted with three stars.
    if (patterns.empty() || patterns.size() != oc_patterns.size()) return false;
    for (int number : patterns)
        if (!star(number)) return false;
    return true;
}

// The pattern holds star numbers, the stars are found by number: a number no star has could never be touched
// and the stars would never let the player through.
void StageEyeController::validatePatterns() {
    if (patterns.empty())
        engine().log().warn("StageEyeController: the star pattern is empty; the stars cannot be completed");
    if (patterns.size() != oc_patterns.size())
        engine().log().warn("StageEyeController: the pattern has " + std::to_string(patterns.size()) +
                            " entries for " + std::to_string(oc_patterns.size()) + " stars");
    for (size_t i = 0; i < patterns.size(); ++i)
        if (!star(patterns[i]))
            engine().log().warn("StageEyeController: pattern entry " + std::to_string(i) + " names star " +
                                std::to_string(patterns[i]) + ", which is not among the " +
                                std::to_string(oc_patterns.size()) + " stars");
    // star() finds a star by its place in the list, but a touch is compared by elementID. The
    // third star must therefore carry elementID 3, or the right touch would count as wrong.
    for (size_t i = 0; i < oc_patterns.size(); ++i)
        if (ObjectController* oc = oc_patterns[i].get(); oc && oc->elementID != static_cast<int>(i) + 1)
            engine().log().warn("StageEyeController: star " + std::to_string(i + 1) + " has elementID " +
                                std::to_string(oc->elementID));
}

ObjectController* StageEyeController::star(int number) const {
    // Star numbers start at 1: number 1 is entry 0. With five stars, 0 and 6 give null, and so
    // does an entry that is not set.
    if (number < 1 || number > static_cast<int>(oc_patterns.size())) return nullptr;
    return oc_patterns[static_cast<size_t>(number - 1)].get();
}

engine::Animator* StageEyeController::starParentAnimator(int number) const {
    // A star has two animators in play: this one on its parent, and its own, reached through its
    // interactable.
    ObjectController* s = star(number);
    engine::Transform* parent = s ? s->transform().parent() : nullptr;
    return parent ? parent->gameObject().GetComponent<engine::Animator>() : nullptr;
}

void StageEyeController::ChooseWhereToStartLevel() {
    switch (cameratarget) {
    case mainCameraTarget::starSays:
        Init_SubStage_StarSays();
        break;
    case mainCameraTarget::remember:
        // Needed although the stars are skipped: one of these listeners removes the star part when
        // the remember cinematic ends.
        Init_Events_StarSays();
        Init_SubStage_Remember();
        break;
    case mainCameraTarget::eyelevel:
        if (engine::Collider2D* c = coll_manlying.get()) c->setEnabled(false);
        // Normal play activates this sub-stage in TriggerText_Remember, before the transition;
        // this start has to do it itself.
        Activate_SubStage(substage_id_eyelevel);
        Init_SubStage_Eye();
        break;
    case mainCameraTarget::end:
        if (engine::Collider2D* c = coll_manlying.get()) c->setEnabled(false);
        Activate_SubStage(substage_id_remember);
        // In normal play these two come at the beginning and at the end of the gotoeye fade-out.
        // With no fade here they follow one another directly, in the same order.
        Init_SubStage_End();
        Activate_End();
        break;
    }
}

// --- star says -------------------------------------------------------------------------------------------

void StageEyeController::Init_SubStage_StarSays() {
    StarSaysMechanic_init(1);
    Init_Events_StarSays();
}

void StageEyeController::Init_Events_StarSays() {
    EventManager::StartListening("ManLying", EventKey_IC::Begin,
                                 EventListener::Bind(this, &StageEyeController::Trigger_ManIC));
    // Events of a cinematic are raised under the name of the director's object, so without a
    // director there is nothing to listen for. Init_SubStage_Remember covers that case with a
    // direct call.
    if (engine::CinematicDirector* d = director_startRememer.get())
        EventManager::StartListening(
            d->gameObject().name(), EventKey_CinematicManager::cmDone,
            EventListener::Bind(this, &StageEyeController::Delete_SubStage_StarSays));
}

void StageEyeController::StarSaysMechanic_init(float time) {
    // One showing at a time: a new one replaces the one still running.
    if (showing.valid()) StopCoroutine(showing);
    // The handle is kept because a later showing, or the start of the remember part, has to be
    // able to stop this one.
    showing = StartCoroutine(ShowPatterns(time));
}

engine::Routine StageEyeController::ShowPatterns(float time) {
    // Input is closed for the whole showing and returned after the last star. A showing stopped
    // halfway never gets to that line, so whoever stops it becomes responsible for input.
    disableInteraction();
    co_await engine::WaitForSeconds{time};
    // The loop keeps its place in patterns across the waits, so the vector must not be resized
    // while a showing runs.
    for (int number : patterns) {
        if (engine::Animator* parent = starParentAnimator(number)) parent->Play("Appear");
        if (ObjectController* s = star(number))
            if (InteractableController* ic = s->ic())
                if (engine::Animator* a = ic->Anim()) a->Play("Show");
        // This wait follows the last star as well: with time 1, four entries and an appearTime of
        // 0.5, input returns after 1 + 4 × 0.5 = 3 seconds.
        co_await engine::WaitForSeconds{appearTime};
    }
    if (InputController* in = input()) in->AllowInteraction(true);
    // The first complete showing runs at the registered pace; later ones wait half a second
    // between stars and play the animators at speed 2.5. A showing stopped before this point
    // leaves the first pace for the next one.
    if (firstTimeShowingStars) {
        firstTimeShowingStars = false;
        appearTime = 0.5f;
        for (size_t j = 0; j < patterns.size(); ++j) {
            // The star is taken by place and the parent by pattern number. With the pattern 2, 1
            // the first pass speeds up star 1 and the parent of star 2, and the second pass does
            // the reverse. A pattern naming each star once thus reaches both animators of all
            // stars.
            ObjectController* s = j < oc_patterns.size() ? oc_patterns[j].get() : nullptr;
            InteractableController* ic = s ? s->ic() : nullptr;
            if (engine::Animator* a = ic ? ic->Anim() : nullptr) a->SetFloat("Speed", 2.5f);
            if (engine::Animator* parent = starParentAnimator(patterns[j])) parent->SetFloat("Speed", 2.5f);
        }
    }
}

void StageEyeController::Click_DoAction(InteractableController* ic_object) {
    if (!ic_object || ic_object->obj_name != "LightSays") {
        engine().log().info("name of object not faund");
        return;
    }
    // The note sounds before the touch is judged, so a wrong star is heard too.
    if (engine::Transform* parent = ic_object->transform().parent())
        if (auto* emitter = parent->gameObject().GetComponent<StarLight_Lighthouse_EventEmiter>())
            emitter->PlayLightUSFX();
    CheckStarSaysMechanicState(ic_object);
}

void StageEyeController::CheckStarSaysMechanicState(InteractableController* ic) {
    if (patterns.empty() || !ic) return;
    ObjectController* oc = ic->ObjectController();
    if (!oc) return;
    if (currentPatternID >= static_cast<int>(patterns.size())) return; // the pattern is already complete
    const int expected = patterns[static_cast<size_t>(currentPatternID)];
    // With the pattern 3, 1, 2, touching star 3 moves currentPatternID to 1 and star 1 is expected
    // next; touching star 2 then starts everything over. While canInteractWithStars is false, a
    // right touch is neither counted nor punished.
    if (expected == oc->elementID && canInteractWithStars) {
        ++currentPatternID;
        // Marks the star as lit, which is how ResetPatterns later knows that it must play the
        // disappearing state.
        oc->activated = true;
        if (engine::Animator* a = ic->Anim()) a->Play("IC_Appear");
        if (currentPatternID >= static_cast<int>(patterns.size())) {
            // Input is closed here and stays so until the remember cinematic is over and
            // Delete_SubStage_StarSays opens it.
            disableInteraction();
            Init_SubStage_Remember();
        }
    } else if (expected != oc->elementID) {
        // Holds until the end of the reset, where ResetPatterns sets it to true again. Until then
        // no star counts towards the pattern.
        canInteractWithStars = false;
        ResetPatterns();
    }
}

void StageEyeController::ResetPatterns() {
    // Input is closed from here, through the clearing of the stars, until the new showing has
    // ended.
    disableInteraction();
    currentPatternID = 0;
    for (size_t i = 0; i < oc_patterns.size(); ++i)
        ResetPatterns(static_cast<int>(i));
    // Shows the pattern again after one second, replacing a showing that may still be running.
    StarSaysMechanic_init(1);
    canInteractWithStars = true;
}

void StageEyeController::ResetPatterns(int i) {
    // The index serves two lists: star i of oc_patterns is put out, and entry i of patterns names
    // the star whose parent disappears. Called for all stars, with a pattern of the same length,
    // it covers both lists.
    if (i < 0 || i >= static_cast<int>(oc_patterns.size())) return;
    ObjectController* s = oc_patterns[static_cast<size_t>(i)].get();
    // Just the lit stars play the disappearing state, so the flag is read before it is cleared
    // below.
    if (s && s->activated) {
        InteractableController* ic = s->ic();
        if (engine::Animator* a = ic ? ic->Anim() : nullptr) a->Play("IC_Disappear");
    }
    if (s) s->activated = false;
    if (i < static_cast<int>(patterns.size()))
        if (engine::Animator* parent = starParentAnimator(patterns[static_cast<size_t>(i)]))
            parent->Play("Disappear");
}

void StageEyeController::Trigger_ManIC() {
    // Once the pattern is complete the man no longer resets it.
    if (remembering) return;
    // A touch on the man is thus a way to see the pattern again, at the price of the stars already
    // found.
    ResetPatterns();
    playOneShotAtOrigin(manLyingTouchSFX);
}

void StageEyeController::Delete_SubStage_StarSays() {
    Delete_SubStage(substage_id_starsays);
    if (InputController* in = input()) in->AllowInteraction();
}

// --- remember --------------------------------------------------------------------------------------------

void StageEyeController::Init_SubStage_Remember() {
    // Set before anything else, so that a touch on the man can no longer reset the finished
    // pattern.
    remembering = true;
    if (showing.valid()) StopCoroutine(showing); // no showing may give the stars back their input
    // The end of director_startRememer is not among these listeners; it was registered with the
    // star events.
    Init_Events_Remember();
    // The text matches the op registered at the end of the file; rename the two together.
    Invoke("PlayManTransformMusic", manTransformMusicDelay);
    if (engine::Collider2D* c = coll_manlying.get()) c->setEnabled(false);
    startCinematic(director_startRememer.get(), "remember");
    // Does at once what the end of the cinematic would have done, which also gives input back.
    if (!director_startRememer) Delete_SubStage_StarSays();
    Activate_SubStage(substage_id_remember);
    play(anim_littleman, "Idle");
    play(anim_ronsoco, "In4PawsIdle");
}

void StageEyeController::Init_Events_Remember() {
    EventManager::StartListening("Ronsoco", EventKey_IC::Begin,
                                 EventListener::Bind(this, &StageEyeController::Trigger_RonsocoIC));
    EventManager::StartListening("Text", EventKey_IC::Begin,
                                 EventListener::Bind(this, &StageEyeController::TriggerText_Remember));
    // As with the other directors, the object's name is the event's name, so two directors on
    // objects of the same name would set off each other's listeners.
    if (engine::CinematicDirector* d = director_startTransition.get())
        EventManager::StartListening(
            d->gameObject().name(), EventKey_CinematicManager::cmDone,
            EventListener::Bind(this, &StageEyeController::Trigger_ManLyingAnimation));
    if (engine::CinematicDirector* d = director_ronsocoTriggered.get())
        EventManager::StartListening(d->gameObject().name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &StageEyeController::ActivateTextRemember));
    // The eye part is set up when the fade has fully come in, not when the transition cinematic
    // ends, so the change of cameras falls behind the fade.
    EventManager::StartListening("gotoeye", EventKey_CameraEffect::FadeInDone,
                                 EventListener::Bind(this, &StageEyeController::Init_SubStage_Eye));
}

void StageEyeController::PlayManTransformMusic() {
    playOneShotAtOrigin(manTranformToWhiteMusic);
    // The memory's own music: the clock and the music box under the remember cinematic.
    if (MusicManager* music = MusicManager::Instance.get())
        if (auto path = music->GetMusicString(MusicName::Remember)) playEventOnCamera(*path);
}

void StageEyeController::Trigger_RonsocoIC() {
    disableInteraction();
    startCinematic(director_ronsocoTriggered.get(), "animal");
    // With no cinematic there is no done event to bring up the text, and the text is the way on to
    // the eye.
    if (!director_ronsocoTriggered) ActivateTextRemember();
    play(anim_ronsoco, "HandsTheObjectIdle");
    if (engine::SceneObject* h = hill.get()) world().Destroy(h);
}

void StageEyeController::ActivateTextRemember() {
    if (TextController* text = txt_remember.get())
        text->TriggerAppearTextAnimation();
    else
        engine().log().warn("StageEyeController: no remember text to show");
    // Reported even when the text is missing.
    AchievementsManager::ReportIfRunning(5);
}

void StageEyeController::TriggerText_Remember() {
    if (win) return; // the transition is under way
    // Cleared again by Init_SubStage_Eye, so in between a second touch on the text starts no
    // second transition.
    win = true;
    disableInteraction();
    // Start may have pointed this camera at the shared texture, so the eye's picture is available
    // during the transition. Init_SubStage_Eye switches the camera off again.
    if (engine::Camera* cam = cam_level.get()) cam->setEnabled(true);
    Activate_SubStage(substage_id_eyelevel);
    Invoke("PlayMusic_EyeTransition", eyeTransitionMusicDelay);
    // Ends the music that PlayManTransformMusic started: the parameter falls over 11 seconds and
    // then the event is stopped.
    if (MusicManager* music = MusicManager::Instance.get())
        if (auto path = music->GetMusicString(MusicName::Remember)) ramp(*path, "Reloj", 11, 0, true);
    startCinematic(director_startTransition.get(), "transition");
    if (!director_startTransition) Init_SubStage_Eye(); // without the fade nothing would open the eye
}

void StageEyeController::Trigger_ManLyingAnimation() {
    play(anim_manLying, "Nothing");
    play(anim_littleman, "TakeObjectIdle");
}

void StageEyeController::PlayMusic_EyeTransition() {
    // The new music starts first and the previous level's music fades under it, so the two overlap
    // for the length of that ramp.
    playEventOnCamera(eyeTransitionMusic);
    if (MusicManager* music = MusicManager::Instance.get())
        if (auto previous = music->GetMusicString(previousLevelMusicName))
            ramp(*previous, "Fadeout", previousLevelMusicNameFadeOuTtime, 0, true);
}

// --- eye -------------------------------------------------------------------------------------------------

void StageEyeController::Init_SubStage_Eye() {
    if (engine::Camera* cam = cam_level.get()) cam->setEnabled(false);
    CameraController* holder = CameraController::Instance.get();
    if (holder && holder->currentPlatform == Platform::Smartphone) {
        // Played directly and not through CinematicManager, so a missing phone cinematic is passed
        // over without a warning.
        if (engine::CinematicDirector* d = director_startTransition_Celphone.get()) d->Play();
        engine::Camera* cam = cam_level.get();
        engine::VirtualCamera* phone = vc_levelCellphone.get();
        // On a phone the level camera takes over the position of the phone's virtual camera; other
        // platforms leave it where it is.
        if (cam && phone) cam->transform().setPosition(phone->transform().position());
    }
    Init_Events_Eye();
    // The level camera's 50 against the remembered scene's 5 puts the eye in front.
    // Init_SubStage_End later hands this value back to the remember camera.
    if (engine::VirtualCamera* v = vc_level.get()) v->priority = 50;
    if (engine::VirtualCamera* v = vc_remember.get()) v->priority = 5;
    win = false;
    if (InputController* in = input()) in->AllowInteraction(false);
}

void StageEyeController::Init_Events_Eye() {
    // Clears the listeners of the earlier parts first, among them the one that opens the eye on
    // gotoeye, so another fade-in under that name does not set the eye up twice. It must precede
    // the registrations below.
    EventManager::StopListeningAllEvents();
    if (engine::CinematicDirector* d = director_sunAppear.get())
        EventManager::StartListening(d->gameObject().name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &StageEyeController::Trigger_SunIC));
    // From now on the same fade name leads to the ending: the beginning of its fade-out swaps the
    // cameras, and its end closes the level camera and plans the last ramp.
    EventManager::StartListening("gotoeye", EventKey_CameraEffect::FadeOutBegin,
                                 EventListener::Bind(this, &StageEyeController::Init_SubStage_End));
    EventManager::StartListening("gotoeye", EventKey_CameraEffect::FadeOutDone,
                                 EventListener::Bind(this, &StageEyeController::Activate_End));
}

void StageEyeController::PlaySFX_EyePuzzleTaskDone() {
    // Five started tasks lower the parameters named 1 to 5 in turn. The fifth leaves the counter
    // at 6, and from then on tasks change nothing in the music.
    if (eyePuzzleStage > 5) return;
    ramp(eyeTransitionMusic, std::to_string(eyePuzzleStage), eyePuzzleTaskTransitionTime, 0, false);
    ++eyePuzzleStage;
}

void StageEyeController::DoAction(ObjectController* oc_object) {
    if (!oc_object) return;
    // The object's name decides the action, so renaming one of these objects in the scene
    // disconnects it here; an unknown name does nothing.
    const std::string& name = oc_object->gameObject().name();
    if (name == "BodyLight") {
        // Cleared so that the light does not count as activated once it has been handed to
        // bodyLights.
        oc_object->activated = false;
        if (IC_BodyLights* lights = bodyLights.get()) lights->AddBodyLight(&oc_object->gameObject());
    } else if (name == "Littleman2" || name == "Littleman6") {
        if (auto* tasker = oc_object->GetComponent<IC_Click_Tasker>()) tasker->CanMove(true);
    } else if (name == "Littleman4") {
        // Littleman4 and Littleman5 may arrive in either order: each sets its own flag, and the
        // second to arrive makes LetsPray go through.
        activeLM4 = true;
        LetsPray();
    } else if (name == "Littleman5") {
        activeLM5 = true;
        LetsPray();
    } else if (name == "Wolf1") {
        play(anim_wolf1Victim, "Dead1");
    } else if (name == "Wolf2") {
        play(anim_wolf2Victim, "Dead2");
    }
}

void StageEyeController::LetsPray() {
    // The prayer brings the sun out once: a little man reaching his place again changes nothing.
    if (!activeLM4 || !activeLM5 || prayed) return;
    prayed = true;
    disableInteraction();
    // Places count from 0, so these are the fourth and fifth entries of the list; a shorter list
    // simply leaves them out.
    for (size_t i : {size_t{3}, size_t{4}})
        if (i < anim_litlemans.size()) play(anim_litlemans[i], "Pray");
    playOneShotAtOrigin(sunAppearsMusic);
    startCinematic(director_sunAppear.get(), "sun");
    // The celebration comes halfway through the cinematic: a length of 8 seconds gives a delay of
    // 4, and a missing cinematic gives 0.
    Invoke("Trigger_LittlemansCelebration", durationOf(director_sunAppear.get()) / 2);
    // Without the cinematic no done event would free the sun and open input again.
    if (!director_sunAppear) Trigger_SunIC();
    play(anim_waterUp, "IdleWithoutRain");
}

void StageEyeController::Trigger_LittlemansCelebration() {
    for (const auto& ref : anim_litlemans)
        if (engine::Animator* a = ref.get()) a->SetTrigger("Celebrates");
    // The accented letter belongs to the parameter's name and must be kept when this text is
    // edited.
    ramp(eyeTransitionMusic, "Celebración 1", celebrationTime1TransitionTime, 0, false);
}

void StageEyeController::Trigger_SunIC() {
    if (engine::Animator* a = anim_littleRonsoco.get()) a->SetBool("SunIsActive", true);
    // The cinematic has served its purpose and prayed keeps it from being asked for again, so its
    // whole object goes.
    if (engine::CinematicDirector* d = director_sunAppear.get()) world().Destroy(&d->gameObject());
    if (IC_Drag* sun = ic_sun.get()) {
        // Gives the sun the tag that Drag_DoAction demands of the object it is dropped on; the two
        // texts have to agree.
        sun->CollideTag_name("dragObject");
        sun->CollideLayer_name("InteractCollider");
    }
    if (InputController* in = input()) in->AllowInteraction(false);
}

bool StageEyeController::Drag_DoAction(engine::Collider2D* drag_object, engine::Collider2D* coll) {
    // Accepts the object named Sun on a target tagged dragObject. Any other pair returns false
    // before anything has changed.
    if (!drag_object || !coll || drag_object->gameObject().name() != "Sun" ||
        !coll->gameObject().CompareTag("dragObject"))
        return false;
    disableInteraction();
    play(anim_manLying, "ManLying-Idle");
    // Switches both colliders off before the flower cinematic starts, so the same drop is not
    // reported a second time.
    Trigger_SunGoToPosition(drag_object, coll);
    AchievementsManager::ReportIfRunning(6);
    startCinematic(director_flowerGrowsUp.get(), "flower");
    // Without the flower cinematic the stage is closed at once, since the end of that cinematic is
    // what normally closes it.
    if (!director_flowerGrowsUp) Delete_SubStage_End();
    return true;
}

void StageEyeController::Trigger_SunGoToPosition(engine::Collider2D* drag_object, engine::Collider2D* coll) {
    if (GoToPosition* go = sunGoToPosition.get()) go->setEnabled(true);
    // The eye music plays on for sunMusicWaitTime and is then faded by the op of this name.
    Invoke("FadeOutSunMusic", sunMusicWaitTime);
    Trigger_LittlemansCelebration2();
    if (drag_object) drag_object->setEnabled(false);
    if (coll) coll->setEnabled(false);
    // Tells the sun not to go back to where the drag began, since GoToPosition now moves it.
    if (IC_Drag* sun = ic_sun.get()) sun->ReturnToOriginalPosition(false);
    if (engine::SceneObject* bg = sunBackground.get()) bg->SetActive(true);
}

void StageEyeController::Trigger_LittlemansCelebration2() {
    for (const auto& ref : anim_litlemans)
        if (engine::Animator* a = ref.get()) a->SetTrigger("Celebrates");
    ramp(eyeTransitionMusic, "Celebración 2", celebrationTime2TransitionTime, 0, false);
}

void StageEyeController::FadeOutSunMusic() {
    // Three seconds of waiting and 3.3 of fading: the eye music stops 6.3 seconds after this call.
    ramp(eyeTransitionMusic, "Fade Out", 3.3f, 3, true);
    PlayTransitionToInfiniteLighthouse();
}

void StageEyeController::PlayTransitionToInfiniteLighthouse() {
    // Empty when no path was found for the next level's music; the stage then ends without it.
    if (pnextLevelMusicName.empty()) return;
    playEventOnCamera(pnextLevelMusicName);
    // Waits the same 3 seconds as the fade of the eye music, so both ramps begin together while
    // the two events play over each other.
    ramp(pnextLevelMusicName, "Master Inicio", sunMusicToFadeTime, 3, false);
}

void StageEyeController::Delete_SubStage_Eye() {
    Delete_SubStage(substage_id_eyelevel);
}

// --- end -------------------------------------------------------------------------------------------------

void StageEyeController::Init_SubStage_End() {
    if (engine::Camera* cam = cam_level.get()) cam->setEnabled(true);
    engine::VirtualCamera* level = vc_level.get();
    // The remember camera takes the level camera's priority, 50 after the eye part, before that
    // one drops to 5 on the next step. In the other order it would inherit the 5 and not come out
    // in front.
    if (engine::VirtualCamera* remember = vc_remember.get(); remember && level)
        remember->priority = level->priority;
    if (level) level->priority = 5;
    // One above the level camera's 5, yet still below the 50 that the remember camera has taken
    // over after the eye part.
    if (engine::VirtualCamera* phone = vc_levelCellphone.get()) phone->priority = 6;
    Init_Events_End();
}

void StageEyeController::Init_Events_End() {
    if (engine::Animator* a = anim_littleman.get()) world().Destroy(&a->gameObject());
    // The flower cinematic is already running by now in normal play, started by the drop of the
    // sun. Its end closes the stage, so the gotoeye fade-out has to begin before that end for this
    // listener to be in time.
    if (engine::CinematicDirector* d = director_flowerGrowsUp.get())
        EventManager::StartListening(d->gameObject().name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &StageEyeController::Delete_SubStage_End));
    if (engine::Animator* a = anim_littleman2.get()) a->gameObject().SetActive(true);
    play(anim_ronsoco, "Ronsoco-GivePot");
}

void StageEyeController::Activate_End() {
    // Can be reached from the end of the fade, from the direct start at the ending and as a
    // registered op; the ramp must be planned once.
    if (endActivated) return;
    endActivated = true;
    if (GoToPosition* go = sunGoToPosition.get()) go->setEnabled(false);
    if (engine::Camera* cam = cam_level.get()) cam->setEnabled(false);
    // The ramp ends with the closing cinematic; a cinematic shorter than the ramp starts it at once.
    const float wait = std::max(0.0f, durationOf(director_trueEnd.get()) - nextLevelMusicNameTransitionTime);
    if (!pnextLevelMusicName.empty())
        ramp(pnextLevelMusicName, "Faro infinito", nextLevelMusicNameTransitionTime, wait, false);
}

void StageEyeController::Delete_SubStage_End() {
    // All three remaining sub-stages are removed before the scene ends; the star part was removed
    // when the remember cinematic finished, if play began there.
    Delete_SubStage(substage_id_remember);
    Delete_SubStage(substage_id_principal);
    Delete_SubStage(substage_id_eyelevel);
    EndScene();
}

// --- helpers ---------------------------------------------------------------------------------------------

void StageEyeController::ramp(const std::string& event, const std::string& parameter, float lerpTime,
                              float wait, bool stopAtEnd) {
    // Ramps here run from 100 down to 0, so a parameter stands at 100 until its moment comes.
    // stopAtEnd decides whether the event ends with the ramp or plays on for further ones.
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get(); sound && !event.empty())
        sound->LerpParameter(event, parameter, 100, 0, lerpTime, wait, stopAtEnd, true);
}

void StageEyeController::playEventOnCamera(const std::string& event) {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound || event.empty()) return;
    CameraController* holder = CameraController::Instance.get();
    // Without a camera controller or main camera the event is still played, just with no transform
    // to go with it.
    engine::Camera* cam = holder ? holder->mainCamera.get() : nullptr;
    sound->PlayEvent(event, cam ? &cam->transform() : nullptr, true);
}

void StageEyeController::startCinematic(engine::CinematicDirector* director, const char* what) {
    if (!director) {
        // Warns and returns; going on with the story is up to the caller, which tests the same
        // director and calls the next step itself where one depends on it.
        engine().log().warn(std::string("StageEyeController: no ") + what + " cinematic; the story goes on");
        return;
    }
    CinematicManager::Start(director);
}

namespace {
using EyeCameraTarget = StageEyeController::mainCameraTarget;
}
// Names and numbers must stay in step with the enum that ChooseWhereToStartLevel switches on.
VELUN_REGISTER_ENUM(EyeCameraTarget, {{"starSays", 0}, {"remember", 1}, {"eyelevel", 2}, {"end", 3}});

VELUN_REGISTER_TYPE(StageEyeController, StageBaseController) {
    using S = StageEyeController;
    // The flags win, remembering, prayed and endActivated are not registered, so they cannot be
    // preset here. The ops include the four methods that Invoke calls by name, and those texts
    // must match.
    type.field("cameratarget", &S::cameratarget)
        .field("director_startRememer", &S::director_startRememer)
        .field("director_ronsocoTriggered", &S::director_ronsocoTriggered)
        .field("director_startTransition", &S::director_startTransition)
        .field("director_startTransition_Celphone", &S::director_startTransition_Celphone)
        .field("director_sunAppear", &S::director_sunAppear)
        .field("director_flowerGrowsUp", &S::director_flowerGrowsUp)
        .field("director_trueEnd", &S::director_trueEnd)
        .field("vc_level", &S::vc_level)
        .field("vc_levelCellphone", &S::vc_levelCellphone)
        .field("vc_remember", &S::vc_remember)
        .field("cam_level", &S::cam_level)
        .field("coll_manlying", &S::coll_manlying)
        .field("patterns", &S::patterns)
        .field("oc_patterns", &S::oc_patterns)
        .field("currentPatternID", &S::currentPatternID)
        .field("canInteractWithStars", &S::canInteractWithStars)
        .field("firstTimeShowingStars", &S::firstTimeShowingStars)
        .field("appearTime", &S::appearTime)
        .field("bodyLights", &S::bodyLights)
        .field("hill", &S::hill)
        .field("txt_remember", &S::txt_remember)
        .field("anim_littleman", &S::anim_littleman)
        .field("anim_littleman2", &S::anim_littleman2)
        .field("anim_ronsoco", &S::anim_ronsoco)
        .field("anim_manLying", &S::anim_manLying)
        .field("anim_wolf1Victim", &S::anim_wolf1Victim)
        .field("anim_wolf2Victim", &S::anim_wolf2Victim)
        .field("anim_litlemans", &S::anim_litlemans)
        .field("anim_waterUp", &S::anim_waterUp)
        .field("activeLM4", &S::activeLM4)
        .field("activeLM5", &S::activeLM5)
        .field("ic_sun", &S::ic_sun)
        .field("sunBackground", &S::sunBackground)
        .field("sunGoToPosition", &S::sunGoToPosition)
        .field("anim_littleRonsoco", &S::anim_littleRonsoco)
        .field("manLyingTouchSFX", &S::manLyingTouchSFX)
        .field("manTranformToWhiteMusic", &S::manTranformToWhiteMusic)
        .field("manTransformMusicDelay", &S::manTransformMusicDelay)
        .field("eyeTransitionMusic", &S::eyeTransitionMusic)
        .field("eyeTransitionMusicDelay", &S::eyeTransitionMusicDelay)
        .field("eyePuzzleTaskTransitionTime", &S::eyePuzzleTaskTransitionTime)
        .field("celebrationTime1TransitionTime", &S::celebrationTime1TransitionTime)
        .field("celebrationTime2TransitionTime", &S::celebrationTime2TransitionTime)
        .field("eyePuzzleStage", &S::eyePuzzleStage)
        .field("sunAppearsMusic", &S::sunAppearsMusic)
        .field("sunMusicToFadeTime", &S::sunMusicToFadeTime)
        .field("sunMusicWaitTime", &S::sunMusicWaitTime)
        .field("previousLevelMusicName", &S::previousLevelMusicName)
        .field("previousLevelMusicNameFadeOuTtime", &S::previousLevelMusicNameFadeOuTtime)
        .field("nextLevelMusicName", &S::nextLevelMusicName)
        .field("pnextLevelMusicName", &S::pnextLevelMusicName)
        .field("nextLevelMusicNameTransitionTime", &S::nextLevelMusicNameTransitionTime)
        .op("ChooseWhereToStartLevel", &S::ChooseWhereToStartLevel)
        .op("Init_SubStage_StarSays", &S::Init_SubStage_StarSays)
        .op("Init_SubStage_Remember", &S::Init_SubStage_Remember)
        .op("Init_SubStage_Eye", &S::Init_SubStage_Eye)
        .op("Init_SubStage_End", &S::Init_SubStage_End)
        .op("StarSaysMechanic_init", &S::StarSaysMechanic_init)
        .op("Trigger_ManIC", &S::Trigger_ManIC)
        .op("Delete_SubStage_StarSays", &S::Delete_SubStage_StarSays)
        .op("Trigger_RonsocoIC", &S::Trigger_RonsocoIC)
        .op("ActivateTextRemember", &S::ActivateTextRemember)
        .op("TriggerText_Remember", &S::TriggerText_Remember)
        .op("Trigger_ManLyingAnimation", &S::Trigger_ManLyingAnimation)
        .op("PlayManTransformMusic", &S::PlayManTransformMusic)
        .op("PlayMusic_EyeTransition", &S::PlayMusic_EyeTransition)
        .op("Trigger_SunIC", &S::Trigger_SunIC)
        .op("Trigger_LittlemansCelebration", &S::Trigger_LittlemansCelebration)
        .op("FadeOutSunMusic", &S::FadeOutSunMusic)
        .op("Activate_End", &S::Activate_End)
        .op("Delete_SubStage_End", &S::Delete_SubStage_End)
        .op("PlaySFX_EyePuzzleTaskDone", &S::PlaySFX_EyePuzzleTaskDone)
        .op("LetsPray", &S::LetsPray)
        .op("Trigger_LittlemansCelebration2", &S::Trigger_LittlemansCelebration2)
        .op("PlayTransitionToInfiniteLighthouse", &S::PlayTransitionToInfiniteLighthouse)
        .op("Delete_SubStage_Eye", &S::Delete_SubStage_Eye);
}
