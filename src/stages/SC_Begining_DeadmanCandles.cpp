/*
 * Runs the candle stage as a chain of callbacks: cinematic endings, touches, screen fades and
 * delayed calls each start the next step, and no per-frame update is involved. Touches on candles
 * lead to the dead man's cinematic, whose end swaps the event listeners for those of the statue
 * part. From there each change of world goes through a screen fade that reports back to
 * ShaderEffectAction, which swaps cameras or hands control back. Three pieces of state steer the
 * shared paths: levelState, isStatueMechanicDone and win. Input is turned off at the start of most
 * transitions, so each of those paths, fallbacks included, has to end in a call that turns it on
 * again or in the end of the stage.
 */
#include "stages/SC_Begining_DeadmanCandles.h"

#include "audio/BlackClockFMODEventEmiter.h"
#include "audio/CandleOneShotFMODEmitter.h"
#include "audio/FMODSoundManager.h"
#include "audio/ManCryingFMOEmitter.h"
#include "audio/MusicManager.h"
#include "core/AchievementsManager.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "input/CameraController.h"
#include "input/CursorController.h"
#include "input/IC_BodyLights.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CameraFadeEffect.h"
#include "presentation/ShaderTextureManager.h"
#include "presentation/TextController.h"

#include <string>

// The base class starts first. The statue check only logs, so it can run before the candle part,
// which may already open input within this call when there is no opening cinematic.
void SC_Begining_DeadmanCandles::Start() {
    StageBaseController::Start();
    // The white scene's camera draws into the texture shared through ShaderTextureManager; without
    // that manager the camera keeps the target it had.
    if (engine::Camera* cam = cam_whiteScene.get())
        if (ShaderTextureManager* shared = ShaderTextureManager::Instance.get())
            cam->targetTexture = shared->tex;
    validateStatues();
    Init_SubStage_CandlesIC();
}

// Testing for a negative id first keeps the later casts to size_t from turning -1 into a huge
// index. With three statues and two crying men only 0 and 1 pass. A valid index promises a slot,
// not a live object: the reference in it may still be empty, so callers check for null.
bool SC_Begining_DeadmanCandles::IsStatueIndexValid(int id) const {
    return id >= 0 && id < static_cast<int>(transform_statues.size()) &&
           id < static_cast<int>(anim_manCrying.size());
}

// A statue whose elementID points outside the lists could never be broken: the clock would always win.
void SC_Begining_DeadmanCandles::validateStatues() {
    std::vector<OC_GroupElement*> elements;
    world().FindObjectsOfType(elements, true);
    for (OC_GroupElement* oc : elements) {
        InteractableController* ic = oc->ic();
        if (!ic || ic->obj_name != "Statue") continue;
        // This only reports. StatueDoReaction repeats the same test on every hit and ignores the
        // statue, so a bad id costs one warning here and another for each touch.
        if (!IsStatueIndexValid(oc->elementID))
            engine().log().warn("SC_Begining_DeadmanCandles: statue " + oc->gameObject().name() +
                                " has elementID " + std::to_string(oc->elementID) + ", outside its " +
                                std::to_string(transform_statues.size()) + " statues and " +
                                std::to_string(anim_manCrying.size()) + " crying men; it cannot be broken");
    }
}

// Both listeners are registered before the opening is started, so its end cannot be missed. Each
// is keyed by the name of the object that holds the director, so renaming that object in the scene
// is harmless, while a missing director simply gets no listener.
void SC_Begining_DeadmanCandles::Init_SubStage_CandlesIC() {
    if (engine::CinematicDirector* d = director_startTittle.get())
        EventManager::StartListening(d->gameObject().name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &SC_Begining_DeadmanCandles::AllowInput));
    if (engine::CinematicDirector* d = director_deadmanAppear.get())
        EventManager::StartListening(
            d->gameObject().name(), EventKey_CinematicManager::cmDone,
            EventListener::Bind(this, &SC_Begining_DeadmanCandles::Init_SubStage_StatuesIC));
    // Input normally opens when the opening reports cmDone. If it cannot start, that event never
    // comes, so the same step is called directly.
    if (!CinematicManager::Start(director_startTittle.get())) {
        engine().log().warn(
            "SC_Begining_DeadmanCandles: no opening cinematic to play; the candles open at once");
        AllowInput();
    }
}

// Takes no arguments so that it can be bound as a cmDone listener; the fallbacks for cinematics
// that do not start call it directly.
void SC_Begining_DeadmanCandles::AllowInput() {
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(true);
}

// Forwards to the sound manager with the argument after the time fixed at 0. Without a sound
// manager the fade is dropped silently and the stage goes on.
void SC_Begining_DeadmanCandles::lerp(const std::string& event, const std::string& parameter, float from,
                                      float to, float time, bool stopAtEnd, bool deletePrevious) {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->LerpParameter(event, parameter, from, to, time, 0, stopAtEnd, deletePrevious);
}

// The event follows the main camera's transform. When there is no camera holder or camera it is
// still requested, with a null transform.
void SC_Begining_DeadmanCandles::playEventOnCamera(const std::string& event, bool is3D) {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    CameraController* holder = CameraController::Instance.get();
    engine::Camera* cam = holder ? holder->mainCamera.get() : nullptr;
    if (sound) sound->PlayEvent(event, cam ? &cam->transform() : nullptr, is3D);
}

// Unlike playEventOnCamera this passes a position taken once, at the moment of the call, so the
// sound does not follow a camera that moves afterwards. Without a camera the default vector is
// used.
void SC_Begining_DeadmanCandles::playOneShotAtCamera(const std::string& event) {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound) return;
    CameraController* holder = CameraController::Instance.get();
    engine::Camera* cam = holder ? holder->mainCamera.get() : nullptr;
    sound->PlayOneShot(event, cam ? cam->transform().position() : engine::Vector3());
}

// Touches are told apart by obj_name, whereas DoAction goes by the name of the scene object.
// "Star" occurs in both: the touch here plays its disappearing animation, blocks input and makes a
// sound, and the stage is only ended when DoAction is called for the star.
void SC_Begining_DeadmanCandles::Click_DoAction(InteractableController* ic_object) {
    if (!ic_object) return;
    const std::string& name = ic_object->obj_name;
    if (name == "Fire") {
        // The flag has to be set before the check below, which counts lit candles by it. The check
        // returns true just for the touch that lights the last one, so the emitter's sound marks
        // the completion and not each single candle.
        if (ObjectController* oc = ic_object->ObjectController()) oc->activated = true;
        if (CheckCandlesMechanicState())
            if (auto* emitter = ic_object->GetComponent<CandleOneShotFMODEmitter>())
                emitter->PlayLitUpSound();
    } else if (name == "Star") {
        if (engine::Animator* star = anim_ronsocoStar.get()) star->Play("Disappear");
        if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
        playOneShotAtCamera(starTranslationSFX);
    } else if (name == "ManLyingEND") {
        playOneShotAtCamera(deadManTouchSFX);
    }
}

// Goes through the whole list even after finding an unlit candle, so that each lit one gets its
// animator flag. With four candles and three lit it updates those three and returns false; the
// fourth touch runs the completion below and returns true. An empty list counts as complete.
bool SC_Begining_DeadmanCandles::CheckCandlesMechanicState() {
    bool anyUnlit = false;
    for (const auto& ref : oc_candles) {
        ObjectController* candle = ref.get();
        if (!candle) continue; // a candle that is gone cannot be lit: it does not hold the stage back
        if (candle->activated) {
            InteractableController* ic = candle->ic();
            if (engine::Animator* a = ic ? ic->Anim() : nullptr) a->SetBool("Interact", true);
        } else {
            anyUnlit = true;
        }
    }
    if (anyUnlit) return false;

    // Input goes off before the cinematic is tried, because the fallback below ends in AllowInput
    // and must have the last word.
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    for (const auto& ref : oc_candles) {
        ObjectController* candle = ref.get();
        if (!candle) continue;
        InteractableController* ic = candle->ic();
        if (engine::Animator* a = ic ? ic->Anim() : nullptr) a->Play("StrongerFlame");
        // Without its collider a candle cannot be touched again, which keeps a further touch from
        // running this completion a second time.
        if (auto* coll = candle->GetComponent<engine::Collider2D>()) world().Destroy(coll);
    }
    // The method is named by a string, so the compiler will not notice if the method is renamed
    // and this call is not.
    Invoke("PlayDeadMaNaPPEARDelay", deadManAppearDelay);
    StopPreviousMusic();
    // When the cinematic starts, its cmDone event opens the statue part later. When it does not,
    // Init_SubStage_StatuesIC runs inside this call and empties oc_candles, so the candle list
    // must not be used after this point.
    if (!CinematicManager::Start(director_deadmanAppear.get()))
        Init_SubStage_StatuesIC(); // without the dead man's cinematic the story goes straight on
    if (engine::VirtualCamera* cam = vcam_end.get()) cam->priority = 100;
    return true;
}

void SC_Begining_DeadmanCandles::PlayDeadMaNaPPEARDelay() {
    if (!deadManAppearMusic.empty()) playEventOnCamera(deadManAppearMusic, false);
}

// Fades out the music carried over from the level before and stops it at the end of the fade. If
// the music manager has no event for previousLevelMusicName there is nothing to fade and the call
// does nothing.
void SC_Begining_DeadmanCandles::StopPreviousMusic() {
    MusicManager* music = MusicManager::Instance.get();
    if (!music) return;
    if (auto previous = music->GetMusicString(previousLevelMusicName))
        lerp(*previous, "Transición 2", 100, 0, previousLevelMusicNameFadeOutTime, true, true);
}

// Drops the references that only the candle part needs. It must come after the loops over
// oc_candles, and after it neither of the two cinematics can be started through this class.
void SC_Begining_DeadmanCandles::ReleaseMemory_StageCandles() {
    director_startTittle = {};
    director_deadmanAppear = {};
    oc_candles.clear();
}

// Reached from the end of the dead man's cinematic or directly from CheckCandlesMechanicState when
// there is none. It replaces the candle part's listeners with those for the lying man, the clock's
// text and the closing cinematic, then gives input back.
void SC_Begining_DeadmanCandles::Init_SubStage_StatuesIC() {
    ReleaseMemory_StageCandles();
    Activate_SubStage(substage_whitescene);
    // The old listeners go before the new ones are added; the other way round, the new ones would
    // be removed too.
    EventManager::StopListeningAllEvents();
    EventManager::StartListening("ManLying", EventKey_IC::Begin,
                                 EventListener::Bind(this, &SC_Begining_DeadmanCandles::TriggerManIC));
    if (TextController* text = text_clock.get())
        EventManager::StartListening(text->gameObject().name(), EventKey_IC::Begin,
                                     EventListener::Bind(this, &SC_Begining_DeadmanCandles::TriggerTextIC));
    if (engine::CinematicDirector* d = director_endStart.get()) {
        // Two listeners share the end of this cinematic: one gives input back, the other removes
        // the previous sub-stage. ShaderEffectAction does the same two things by hand when the
        // cinematic cannot start, so a change here belongs there too.
        EventManager::StartListening(d->gameObject().name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &SC_Begining_DeadmanCandles::AllowInput));
        EventManager::StartListening(
            d->gameObject().name(), EventKey_CinematicManager::cmDone,
            EventListener::Bind(this, &SC_Begining_DeadmanCandles::Delete_PreviousSubStage_End));
    }
    AllowInput();
}

void SC_Begining_DeadmanCandles::Delete_PreviousSubStage_End() {
    Delete_PreviousSubStage();
}

// Runs on each touch of the lying man, so also on a new attempt after the clock has run out. The
// clock is set back to its idle animation here and gets its "Begin" trigger only when the fade
// reports "FadeOn", so the fade does not cost the player time.
void SC_Begining_DeadmanCandles::TriggerManIC() {
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    if (engine::Animator* clock = anim_blackClock.get()) {
        clock->Play("Idle");
        clock->setEnabled(true);
    }
    ChangeToWhiteScene();
    // The dead man's music is faded down but not stopped, since DoAction brings the same parameter
    // back from 0 to 100 when the clock sends the player back to black.
    lerp(deadManAppearMusic, "Transición 1", 100, 0, deadManToWhiteLerpTime, false, true);
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get()) {
        sound->PlayOneShot(goToWhitePuzzleTransitionSFX, engine::Vector3());
        playEventOnCamera(whitePaperSFX, false);
        // The parameter is set after the event has been started. ChangeToBlackScene later takes it
        // from this 100 down to 0 and stops the event.
        sound->SetParameter(whitePaperSFX, "Transición 2", 100);
    }
}

// Starts only the fade; the cameras are swapped in ShaderEffectAction under "FadeOn". The star's
// ending uses this method as well as the lying man.
void SC_Begining_DeadmanCandles::ChangeToWhiteScene() {
    if (CameraFadeEffect* fade = CameraFadeEffect::Instance.get()) {
        fade->Start_FadeIn();
        fade->setEnabled(true);
    } else {
        // Without the fade nothing would ever call back: switch at once.
        engine().log().warn("SC_Begining_DeadmanCandles: no screen fade; the scene switches at once");
        ShaderEffectAction("FadeOn");
    }
}

// Here the cameras are swapped before the fade out starts, unlike the way to white, where the swap
// waits for the fade to report. It serves both a lost round and the won ending; the flag win tells
// them apart once "FadeOff" arrives.
void SC_Begining_DeadmanCandles::ChangeToBlackScene() {
    if (CursorController* cursor = CursorController::Instance.get())
        cursor->SetIsBlackBackgroundParameter(true);
    engine::VirtualCamera* white = virtualCamera_whiteScene.get();
    engine::VirtualCamera* black = virtualCamera_blackScene.get();
    // Black takes over white's priority before white drops to 5 below. In the other order both
    // cameras would end at 5 and neither would win.
    if (black && white) black->priority = white->priority;
    lerp(whitePaperSFX, "Transición 2", 100, 0, whitePaperSFXFadeTime, true, true);
    if (white) white->priority = 5;
    if (CameraFadeEffect* fade = CameraFadeEffect::Instance.get()) {
        fade->Start_FadeOut(1);
        fade->setEnabled(true);
    } else {
        engine().log().warn("SC_Begining_DeadmanCandles: no screen fade; the scene switches at once");
        ShaderEffectAction("FadeOff");
    }
}

// Continues a transition once the screen fade reports, or at once when there is no fade. "FadeOn"
// belongs to the way to white and "FadeOff" to the way to black; other names are ignored.
void SC_Begining_DeadmanCandles::ShaderEffectAction(const std::string& name) {
    InputController* input = InputController::Instance.get();
    if (name == "FadeOn") {
        if (levelState == LevelState::Statues) {
            engine::VirtualCamera* white = virtualCamera_whiteScene.get();
            engine::VirtualCamera* black = virtualCamera_blackScene.get();
            // White is placed one above black, whatever black's value is. If black stands at 10,
            // white becomes 11 and black 5; the way back gives black 11 and white 5, and the next
            // round makes white 12.
            if (white && black) white->priority = black->priority + 1;
            if (black) black->priority = 5;
            if (CameraFadeEffect* fade = CameraFadeEffect::Instance.get())
                fade->ResetMaterialValuesAfterFadeActivation();
            if (engine::Animator* clock = anim_blackClock.get()) clock->SetTrigger("Begin");
            // After a win the same fade is leading out of the stage, so input stays off.
            if (!win && input) input->AllowInteraction(false);
        } else if (levelState == LevelState::Tittle) {
            if (engine::VirtualCamera* black = virtualCamera_blackScene.get()) black->priority = 10;
            if (input) input->AllowInteraction();
        }
    } else if (name == "FadeOff") {
        // On a win the closing cinematic runs and its cmDone listeners give input back. On a lost
        // round there is no cinematic, so input is given back directly and the lying man can be
        // touched again.
        if (win) {
            if (!CinematicManager::Start(director_endStart.get())) {
                AllowInput(); // the star must still be reachable
                Delete_PreviousSubStage();
            }
            TriggerAviarys();
        } else if (input) {
            input->AllowInteraction();
        }
    }
}

void SC_Begining_DeadmanCandles::TriggerAviarys() {
    for (const auto& ref : anim_aviaries)
        if (engine::Animator* a = ref.get()) a->Play("DoorOpenIdle");
}

void SC_Begining_DeadmanCandles::Click_GroupElementAction(OC_GroupElement* oc_object) {
    InteractableController* ic = oc_object ? oc_object->ic() : nullptr;
    if (ic && ic->obj_name == "Statue") StatueDoReaction(oc_object);
}

// One touch shows one more crack. groupID serves as the touch counter and elementID as the index
// shared by the statue and its crying man; activated marks a statue already broken, so it is never
// counted twice.
void SC_Begining_DeadmanCandles::StatueDoReaction(OC_GroupElement* oc) {
    if (!oc || oc->activated) return;
    const int s = oc->elementID;
    if (!IsStatueIndexValid(s)) {
        engine().log().warn("SC_Begining_DeadmanCandles: statue hit with elementID " + std::to_string(s) +
                            " outside the statues; ignored");
        return;
    }
    engine::SceneObject* statue = transform_statues[static_cast<size_t>(s)].get();
    ManCryingFMOEmitter* man = anim_manCrying[static_cast<size_t>(s)].get();
    engine::SceneObject* manObject = man ? &man->gameObject() : nullptr;
    const int h = oc->groupID;
    const int stages = statue ? statue->transform().childCount() : 0;
    // A statue with fewer than six cracks breaks on the first touch after its last one. With four
    // children and groupID starting at 0, touches one to four show cracks 0 to 3 and the fifth
    // breaks it. A missing statue object has no cracks and breaks at once.
    if (h >= stages) {
        CheckStatuesMechanicState(oc, manObject);
        return;
    }
    InteractableController* ic = oc->ic();
    if (engine::Animator* a = ic ? ic->Anim() : nullptr) a->SetInteger("InteractionCounter", h);
    if (engine::Transform* crack = statue->transform().GetChild(h)) crack->gameObject().SetActive(true);
    // With six or more cracks the statue breaks as crack 5 appears, on the sixth touch counted
    // from 0. The collider is switched off so that it takes no more touches.
    if (h == 5) {
        if (auto* coll = oc->GetComponent<engine::Collider2D>()) coll->setEnabled(false);
        CheckStatuesMechanicState(oc, manObject);
    }
    oc->groupID = h + 1;
}

// Counts one broken statue and removes its crying man, if there is one. The count is not reset
// when the clock runs out, so two statues broken in one round and one in the next make three.
void SC_Begining_DeadmanCandles::CheckStatuesMechanicState(ObjectController* oc, engine::SceneObject* go) {
    if (oc) oc->activated = true;
    if (engine::Animator* little = anim_littleman.get()) little->SetBool("Interact", true);
    if (go) world().Destroy(go);
    ++num_statueBrokens;
    if (num_statueBrokens >= 3 && !isStatueMechanicDone) TriggerClockEnd();
}

// Setting isStatueMechanicDone makes DoAction ignore the clock from now on, so the clock can run
// out its animation at double speed without sending the player back to black.
void SC_Begining_DeadmanCandles::TriggerClockEnd() {
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    lerp(deadManAppearMusic, "Transición 2", 100, 0, deadManStatueFinishLerpTime, true, true);
    isStatueMechanicDone = true;
    Invoke("TriggerText", 3.5f);
    engine::Animator* clock = anim_blackClock.get();
    if (clock)
        if (auto* emitter = clock->GetComponent<BlackClockFMODEventEmiter>()) emitter->PlayPuzzleCompleted();
    if (clock) {
        clock->SetBool("LevelCompleted", true);
        clock->SetFloat("Speed", 2);
    }
    if (engine::Animator* little = anim_littleman.get()) little->Play("Uncover");
}

void SC_Begining_DeadmanCandles::TriggerText() {
    if (TextController* text = text_clock.get())
        text->TriggerAppearTextAnimation();
    else
        engine().log().warn("SC_Begining_DeadmanCandles: no clock text to show");
    AchievementsManager::ReportIfRunning(3);
}

// win has to be true before the delayed ChangeToBlackScene runs, because the "FadeOff" that
// follows reads it to choose the ending.
void SC_Begining_DeadmanCandles::TriggerTextIC() {
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    win = true;
    TriggerLastTransitionToBlackScene();
    TriggerMusic_StarLoopFadeOut();
}

void SC_Begining_DeadmanCandles::TriggerLastTransitionToBlackScene() {
    Activate_SubStage(substage_endscene);
    Delete_PreviousSubStage();
    Invoke("ChangeToBlackScene", 4);
}

// Two parameters of one event fade side by side; only the first asks for the event to stop at its
// end. The event started last is the one DoAction fades when the star ends the stage.
void SC_Begining_DeadmanCandles::TriggerMusic_StarLoopFadeOut() {
    lerp(starLoopSFX, "Transición 2", 100, 0, starLoopSFXFadeTime, true, false);
    lerp(starLoopSFX, "Montaña", 100, 0, 1, false, false);
    playEventOnCamera(itsTimeTouch, false);
}

// Handles actions raised by objects, chosen by scene object name. The clock running out before the
// statues are broken returns the player to black without touching the statues' progress.
void SC_Begining_DeadmanCandles::DoAction(ObjectController* oc_object) {
    if (!oc_object) return;
    const std::string& name = oc_object->gameObject().name();
    if (name == "BlackClock") {
        if (isStatueMechanicDone) return;
        if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
        ChangeToBlackScene();
        lerp(deadManAppearMusic, "Transición 1", 0, 100, deadManToBlackLerpTime, false, true);
    } else if (name == "Star") {
        if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
        lerp(itsTimeTouch, "Transición 2", 100, 0, transitionToNextSceneMusicFaderTime, false, true);
        playEventOnCamera(beginingLighthouseMusic, true);
        // The lighthouse music is started first and its parameter is then faded over the same time
        // as the music it replaces, so the two changes run together.
        lerp(beginingLighthouseMusic, "Begin", 100, 0, transitionToNextSceneMusicFaderTime, false, true);
        ChangeToWhiteScene();
        EndScene(4.0f);
    } else if (name == "BodyLight" || name == "SunLight") {
        // Clearing the flag lets the same light be used again after it has been handed to the body
        // lights.
        oc_object->activated = false;
        if (IC_BodyLights* lights = bodyLights.get()) lights->AddBodyLight(&oc_object->gameObject());
    }
}

using CandlesLevelState = SC_Begining_DeadmanCandles::LevelState;
// The numbers must stay equal to those of LevelState in the header, since a stored value is
// matched through this table.
VELUN_REGISTER_ENUM(CandlesLevelState, {{"Tittle", 0}, {"Candles", 1}, {"Statues", 2}, {"End", 3}});

// Lists the members reachable by name. isStatueMechanicDone and num_statueBrokens are left out
// because they are progress within one run and begin at the header's defaults. Some ops, such as
// TriggerText and ChangeToBlackScene, are also named as strings in Invoke calls above, so both
// spellings have to change together.
VELUN_REGISTER_TYPE(SC_Begining_DeadmanCandles, StageBaseController) {
    using S = SC_Begining_DeadmanCandles;
    type.field("levelState", &S::levelState)
        .field("director_startTittle", &S::director_startTittle)
        .field("director_deadmanAppear", &S::director_deadmanAppear)
        .field("director_endStart", &S::director_endStart)
        .field("vcam_end", &S::vcam_end)
        .field("previousLevelMusicName", &S::previousLevelMusicName)
        .field("previousLevelMusicNameFadeOutTime", &S::previousLevelMusicNameFadeOutTime)
        .field("deadManAppearMusic", &S::deadManAppearMusic)
        .field("deadManAppearDelay", &S::deadManAppearDelay)
        .field("deadManToWhiteLerpTime", &S::deadManToWhiteLerpTime)
        .field("deadManToBlackLerpTime", &S::deadManToBlackLerpTime)
        .field("deadManStatueFinishLerpTime", &S::deadManStatueFinishLerpTime)
        .field("goToWhitePuzzleTransitionSFX", &S::goToWhitePuzzleTransitionSFX)
        .field("whitePaperSFX", &S::whitePaperSFX)
        .field("whitePaperSFXFadeTime", &S::whitePaperSFXFadeTime)
        .field("starLoopSFX", &S::starLoopSFX)
        .field("starLoopSFXFadeTime", &S::starLoopSFXFadeTime)
        .field("deadManTouchSFX", &S::deadManTouchSFX)
        .field("starTranslationSFX", &S::starTranslationSFX)
        .field("itsTimeTouch", &S::itsTimeTouch)
        .field("transitionToNextSceneMusicFaderTime", &S::transitionToNextSceneMusicFaderTime)
        .field("beginingLighthouseMusic", &S::beginingLighthouseMusic)
        .field("virtualCamera_whiteScene", &S::virtualCamera_whiteScene)
        .field("virtualCamera_blackScene", &S::virtualCamera_blackScene)
        .field("cam_whiteScene", &S::cam_whiteScene)
        .field("oc_candles", &S::oc_candles)
        .field("anim_manCrying", &S::anim_manCrying)
        .field("transform_statues", &S::transform_statues)
        .field("anim_littleman", &S::anim_littleman)
        .field("anim_ronsocoStar", &S::anim_ronsocoStar)
        .field("anim_blackClock", &S::anim_blackClock)
        .field("text_clock", &S::text_clock)
        .field("bodyLights", &S::bodyLights)
        .field("anim_aviaries", &S::anim_aviaries)
        .op("Init_SubStage_CandlesIC", &S::Init_SubStage_CandlesIC)
        .op("Init_SubStage_StatuesIC", &S::Init_SubStage_StatuesIC)
        .op("AllowInput", &S::AllowInput)
        .op("PlayDeadMaNaPPEARDelay", &S::PlayDeadMaNaPPEARDelay)
        .op("StopPreviousMusic", &S::StopPreviousMusic)
        .op("ReleaseMemory_StageCandles", &S::ReleaseMemory_StageCandles)
        .op("TriggerManIC", &S::TriggerManIC)
        .op("ChangeToWhiteScene", &S::ChangeToWhiteScene)
        .op("ChangeToBlackScene", &S::ChangeToBlackScene)
        .op("TriggerClockEnd", &S::TriggerClockEnd)
        .op("TriggerText", &S::TriggerText)
        .op("TriggerTextIC", &S::TriggerTextIC)
        .op("TriggerLastTransitionToBlackScene", &S::TriggerLastTransitionToBlackScene)
        .op("TriggerMusic_StarLoopFadeOut", &S::TriggerMusic_StarLoopFadeOut)
        .op("TriggerAviarys", &S::TriggerAviarys);
}
