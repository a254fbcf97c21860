/*
 * Runs the prologue as a chain of sub-stages: the touches on the man, the disk and the star paths.
 * Each sub-stage's Init method registers listeners, and the end of a cinematic, a fade or the
 * release of a piece calls the next method, so old listeners are dropped before new ones are
 * added. In the star part, a piece accepted by checkDrag leads to Star_ContinueToPath, whose
 * cinematic on ending opens the next piece or puzzle. Three counters carry the progress: the
 * puzzle, the piece expected in it and the transition counted across all puzzles.
 */
#include "stages/SC_Prologue.h"

#include "audio/FMODSoundManager.h"
#include "core/AchievementsManager.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "input/CameraController.h"
#include "input/CameraFollowCamera.h"
#include "input/IC_Drag_ByPosition.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "input/OC_GroupElement.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/services/Preferences.h"
#include "platform/services/Resources.h"
#include "presentation/AppearOpacity.h"
#include "presentation/CameraFadeEffect_Cinematic.h"
#include "presentation/DisappearOpacity.h"
#include "presentation/FollowLinePath.h"
#include "presentation/RandomObjectActivation.h"
#include "presentation/ShaderTextureManager.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {
// When the count of placed pieces reaches this, Star_ContinueToPath sets it back to 0, so that the
// next puzzle starts at its first piece.
constexpr int kPiecesPerPath = 3;
// SavePuzzlePositions writes this many lists, pieces_path1 to pieces_path3.
constexpr int kPathPuzzles = 3;
// Reported when a piece is accepted at the last transition index, which is 8 when nine transitions
// are assigned.
constexpr int kAchievementLastPiece = 2;
// Reported on entering the man sub-stage when the preference read there holds 1.
constexpr int kAchievementReplay = 12;

// One listener of the stage on an object's keyed event.
template <class Key>
void listen(SC_Prologue* stage, std::string_view name, Key key, void (SC_Prologue::*method)()) {
    EventManager::StartListening(name, key, EventListener::Bind(stage, method));
}

OC_GroupElement* pieceOf(const engine::Transform* slot) {
    // A null slot, a slot without a child and a child without the component all end in null, which
    // the caller skips.
    engine::Transform* piece = slot ? slot->GetChild(0) : nullptr;
    return piece ? piece->gameObject().GetComponent<OC_GroupElement>() : nullptr;
}
} // namespace

// Both sides must be positive, otherwise the list stays empty and the index test in checkDrag
// turns all pieces away. A board 3 wide and 1 high gives three default positions.
SC_Prologue::PuzzleData::PuzzleData(int height, int width)
    : positions(height > 0 && width > 0 ? static_cast<size_t>(height * width) : 0) {}

// The order of the slots is the index: child i of the root supplies positions[i]. The value is a
// local position, the same kind that checkDrag compares and snaps to. A slot without a child keeps
// its default entry, so the indices after it do not shift.
SC_Prologue::PuzzleData::PuzzleData(const engine::Transform& root, int height, int width)
    : PuzzleData(height, width) {
    for (size_t i = 0; i < positions.size(); ++i) {
        const engine::Transform* slot = root.GetChild(static_cast<int>(i));
        if (const engine::Transform* solved = slot ? slot->GetChild(0) : nullptr)
            positions[i] = solved->localPosition();
    }
}

// Counts row by row: on a board 3 wide and 2 high, x 1, y 1 gives 1 + 1 × 3 = 4. The bounds are
// tested first because x 3, y 0 would otherwise give 3, which is the seat of x 0, y 1.
std::optional<int> SC_Prologue::SeatIndex(int x, int y, int width, int height) {
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    return x + y * width;
}

void SC_Prologue::Start() {
    // Objects on layer 6 pass through one another instead of colliding.
    engine().physics().IgnoreLayerCollision(6, 6);
    StageBaseController::Start();
    // Has to come before Init_Level, which may start a fade at once; switched off afterwards, the
    // effect would be disabled with that fade under way.
    if (CameraFadeEffect_Cinematic* fade = camFadeEffect.get()) fade->setEnabled(false);
    // With the shared manager present, the white world is drawn into its texture instead of
    // straight to the screen.
    if (ShaderTextureManager* shared = ShaderTextureManager::Instance.get())
        if (engine::Camera* cam = cam_whiteWorld.get()) cam->targetTexture = shared->tex;
    checkPieceSeats();
    SelectLogoAccordingToPlatform();
    Init_Level();
}

// A piece whose grid cell is unset or off the board, or disagrees with its id, would be sent to another
// piece's place (or none) when it snaps: said once here, and the snap falls back to the place it was judged
// against.
void SC_Prologue::checkPieceSeats() {
    for (size_t k = 0; k < puzzle.size(); ++k) {
        const engine::SceneObject* rootObject = puzzle[k].get();
        if (!rootObject) continue;
        const engine::Transform* root = &rootObject->transform();
        for (int i = 0; i < root->childCount(); ++i) {
            const OC_GroupElement* piece = pieceOf(root->GetChild(i));
            if (!piece) continue;
            // On a board 3 wide and 1 high the piece with elementID 2 needs X 2, Y 0. checkDrag
            // judges the drop by elementID but snaps by X and Y, so the two must lead to the same
            // index.
            std::optional<int> seat = SeatIndex(piece->X(), piece->Y(), width, height);
            if (seat && *seat == piece->elementID) continue;
            engine().log().warn("SC_Prologue: piece " + piece->name() + " of path puzzle " +
                                std::to_string(k + 1) + " sits at X " + std::to_string(piece->X()) + ", Y " +
                                std::to_string(piece->Y()) + " on a " + std::to_string(width) + "x" +
                                std::to_string(height) + " board, which is not its elementID " +
                                std::to_string(piece->elementID));
        }
    }
}

void SC_Prologue::SelectLogoAccordingToPlatform() {
    // No platform is tested: entry 0 stays, entries 1 and 2 are destroyed and later ones are left
    // alone.
    for (size_t i = 1; i < logos.size() && i < 3; ++i)
        if (engine::SceneObject* logo = logos[i].get()) world().Destroy(logo);
}

void SC_Prologue::Init_Level() {
    // The two later starts imitate what the skipped sub-stages would have left behind, so a change
    // in a sub-stage's setup or cleanup may need its counterpart here.
    switch (whereToStartLevel) {
    case WhereStartLevel::ManBegining:
        Init_SubStage_Begining();
        break;
    case WhereStartLevel::DiskMechanic:
        DeleteFirstPart();
        if (AppearOpacity* man = appear_man.get()) man->setEnabled(true);
        Init_SubStage_DiskIC();
        // In normal play the third touch starts this cinematic and its end leads to the disk. Here
        // the disk is already set up, and the man sub-stage's listeners for that end are not
        // registered.
        if (director_manICCinematics.size() > 2) startCinematic(director_manICCinematics[2].get());
        // The disk sub-stage listens for a fade-out under this id. Normal play sets it later, in
        // DiskMechinc_End.
        setFadeId(camEffect_Transition);
        break;
    case WhereStartLevel::T1:
        // Called three times in this case, as often as in normal play up to here: on entering the
        // man sub-stage, on leaving it and on leaving the disk. These calls and the clearing of
        // listeners must precede the star setup, or its new listeners would be dropped too.
        Delete_PreviousSubStage();
        if (AppearOpacity* man = appear_man.get()) man->setEnabled(true);
        DeleteFirstPart();
        EventManager::StopListeningAllEvents();
        Delete_PreviousSubStage();
        EventManager::StopListeningAllEvents();
        Delete_PreviousSubStage();
        if (!subStages.empty())
            if (engine::SceneObject* first = subStages.front().get()) first->SetActive(true);
        Init_SubStage_StarFollowPathMechanic();
        // Raises the puzzle index from -1 to 0 and loads the targets of the first puzzle.
        Star_BeginNewPath();
        if (engine::Collider2D* star = star_coll.get()) {
            if (auto* appear = star->GetComponent<AppearOpacity>()) appear->setEnabled(true);
            star->setEnabled(false);
        }
        // From here the state is that of a first piece already placed: puzzle 0, one piece counted
        // and transition 0 about to play. Star_ContinueToPath raises the transition to 1, and the
        // next piece accepted is the one with elementID 1.
        currentStarPathPuzzle = 0;
        currentPiecesCompleted = 1;
        if (!puzzle.empty())
            if (engine::SceneObject* root = puzzle.front().get()) root->SetActive(true);
        currentStarSubPhase = 0;
        Star_ContinueToPath();
        // Comes last because Star_BeginNewPath has asked for input to be allowed while the first
        // transition is now starting. The handler of T1_CM opens input again.
        if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
        break;
    }
}

void SC_Prologue::DeleteFirstPart() {
    if (RandomObjectActivation* lightning = activationLightning.get()) world().Destroy(lightning);
    // The whole background object goes, while the man loses just the use of his collider, because
    // his animator still plays through the later sub-stages.
    if (engine::Collider2D* bg = background_coll.get()) {
        bg->setEnabled(false);
        world().Destroy(&bg->gameObject());
    }
    if (engine::Collider2D* man = man_coll.get()) man->setEnabled(false);
    if (engine::Animator* anim = man_anim.get()) anim->Play("IdleTurned");
}

void SC_Prologue::Init_SubStage_Begining() {
    // Registered before the cinematic is started, so that its end finds the listener in place.
    listen(this, "Begin_CM", EventKey_CinematicManager::cmDone, &SC_Prologue::Init_SubStage_ManIC);
    setFadeId(camEffect_ManIC);
    if (CameraFadeEffect_Cinematic* fade = camFadeEffect.get()) fade->Start_FadeIn(true);
    if (engine::Camera* cam = cam_whiteWorld.get()) cam->setEnabled(false);
    if (director_begin)
        startCinematic(director_begin.get());
    else
        Init_SubStage_ManIC(); // with no opening the man is there at once
}

void SC_Prologue::Init_SubStage_ManIC() {
    Delete_PreviousSubStage();
    if (AppearOpacity* man = appear_man.get()) man->setEnabled(true);
    allowInteraction(true, 3);
    // Background and man share one action and so one touch counter: a touch on either moves the
    // sequence on.
    listen(this, "Background", EventKey_IC::Begin, &SC_Prologue::ManIC_Action);
    listen(this, "Man", EventKey_IC::Begin, &SC_Prologue::ManIC_Action);
    listen(this, "ManIC_CM1", EventKey_CinematicManager::cmDone, &SC_Prologue::ManICCinematic_Done);
    listen(this, "ManIC_CM2", EventKey_CinematicManager::cmDone, &SC_Prologue::ManICCinematic_Done);
    // These two depend on running in this order: the delete clears all listeners, then the disk
    // setup adds its own. The other way round, the fresh disk listeners would be wiped out and the
    // stage would stop there.
    listen(this, "ManIC_CM3", EventKey_CinematicManager::cmDone, &SC_Prologue::Delete_SubStage_ManIC);
    listen(this, "ManIC_CM3", EventKey_CinematicManager::cmDone, &SC_Prologue::Init_SubStage_DiskIC);
    // The stage music follows the fades under this id: Blanco falls to 0 as a fade-in begins and
    // rises to 100 as a fade-out begins. The rise is asked for again when the fade-out is done.
    listen(this, camEffect_ManIC, EventKey_CameraEffect::FadeInBegin, &SC_Prologue::Music_FadeOut_StageMusic);
    listen(this, camEffect_ManIC, EventKey_CameraEffect::FadeOutBegin, &SC_Prologue::Music_FadeIn_StageMusic);
    listen(this, camEffect_ManIC, EventKey_CameraEffect::FadeOutDone, &SC_Prologue::Music_FadeIn_StageMusic);
    // A preference that was never stored reads as 0, so nothing is reported then.
    if (engine().prefs().GetInt("firtgameplayed0", 0) == 1)
        AchievementsManager::ReportIfRunning(kAchievementReplay);
}

void SC_Prologue::ManIC_Action() {
    // The third touch already led on: a touch still reaching the man has no cinematic left to play.
    const int count = static_cast<int>(director_manICCinematics.size());
    // Returns before input is disabled: a surplus touch starts no cinematic, so no done event
    // would follow to open input again.
    if (currentManInteraction < 0 || currentManInteraction >= count) {
        engine().log().warn("SC_Prologue: touch " + std::to_string(currentManInteraction + 1) +
                            " on the man has no cinematic (" + std::to_string(count) + " authored)");
        return;
    }
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    // Holds the lightning back during the cinematic; ManICCinematic_Done releases it again.
    if (RandomObjectActivation* lightning = activationLightning.get()) lightning->canActivate = false;
    // The counter is used before it is raised. With three cinematics the touches play entries 0, 1
    // and 2, and the third leaves the counter at 3, equal to count, so the steps after the return
    // run for the last touch alone.
    startCinematic(director_manICCinematics[static_cast<size_t>(currentManInteraction)].get());
    ++currentManInteraction;
    if (currentManInteraction != count) return;
    if (engine::Animator* anim = man_anim.get()) {
        anim->SetBool("RaiseLamp", true);
        anim->SetBool("CanCoughs", false);
    }
    // Destroys the collider and not its object, unlike DeleteFirstPart: the background stays but
    // takes no more touches.
    if (engine::Collider2D* bg = background_coll.get()) world().Destroy(bg);
    if (engine::Collider2D* man = man_coll.get()) man->setEnabled(true);
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get()) {
        const engine::Transform* holder =
            CameraController::Instance ? &CameraController::Instance->transform() : nullptr;
        sound->PlayEvent(music_mundoBlanco, holder, true);
    }
}

void SC_Prologue::ManICCinematic_Done() {
    // Serves the first two cinematics. The third has its own listeners, because after it the man
    // sub-stage is over and input should not return to it.
    allowInteraction(true);
    if (RandomObjectActivation* lightning = activationLightning.get()) {
        lightning->time = 0;
        lightning->canActivate = true;
    }
}

void SC_Prologue::Delete_SubStage_ManIC() {
    EventManager::StopListeningAllEvents();
    Delete_PreviousSubStage();
}

// Entered from the third man cinematic and from the DiskMechanic start. It therefore repeats
// clearing steps that DeleteFirstPart may already have done, and the null tests let it run either
// way.
void SC_Prologue::Init_SubStage_DiskIC() {
    EventManager::StartListening("DiskPC", EventListener::Bind(this, &SC_Prologue::DiskMechinc_End));
    listen(this, camEffect_Transition, EventKey_CameraEffect::FadeOutDone,
           &SC_Prologue::Music_FadeIn_StageMusic);
    listen(this, "StarAppears_CM", EventKey_CinematicManager::cmDone, &SC_Prologue::Start_StarMechanic);
    if (engine::SceneObject* vcam = cm_whiteworld.get()) vcam->SetActive(true);
    if (RandomObjectActivation* lightning = activationLightning.get()) world().Destroy(lightning);
    if (engine::Collider2D* man = man_coll.get()) world().Destroy(man);
    if (engine::Animator* anim = man_anim.get()) anim->SetBool("CanCoughs", false);
    if (CameraFadeEffect_Cinematic* fade = camFadeEffect.get()) fade->Start_FadeOut(1);
    if (engine::Camera* cam = cam_whiteWorld.get()) cam->setEnabled(false);
    if (engine::Animator* anim = man_anim.get()) anim->Play("IdleTurned");
    allowInteraction(false);
}

void SC_Prologue::DiskMechinc_End() {
    startCinematic(director_starAppears.get());
    // The star sub-stage registers its four fade listeners under this id; under the old one they
    // would stay silent.
    setFadeId(camEffect_Transition);
}

void SC_Prologue::Start_StarMechanic() {
    // The delete clears all listeners, so run after the setup it would also remove the star
    // listeners just added.
    Delete_SubStage_DiskIC();
    Init_SubStage_StarFollowPathMechanic();
}

void SC_Prologue::Delete_SubStage_DiskIC() {
    EventManager::StopListeningAllEvents();
    Delete_PreviousSubStage();
}

void SC_Prologue::Init_SubStage_StarFollowPathMechanic() {
    auto on = [this](const char* name, auto key, void (SC_Prologue::*method)()) {
        listen(this, name, key, method);
    };
    // The lit lamp opens the first puzzle: Star_BeginNewPath takes the puzzle index from -1 to 0.
    on("LighLamp", EventKey_AppearOpacity::AppearDone, &SC_Prologue::Star_BeginNewPath);
    // Goes with T7_CM, whose end merely opens input: the next group of pieces is shown when this
    // object has finished appearing.
    on("LighLamp_7", EventKey_AppearOpacity::AppearDone, &SC_Prologue::Star_OneSubPathDone);
    for (const char* piece : {"P1_1", "P2_2", "P3_3", "2P1_1", "2P2_2", "2P3_3", "3P1_1", "3P2_2", "3P3_3"})
        // The input controller lets go of its selection before the release reaches the piece, so the
        // piece is known by the name its release is raised under.
        EventManager::StartListening(
            piece, EventKey_IC::CheckEnd,
            EventListener([this, name = std::string(piece)] { checkReleased(name); }, this));
    // These endings fall inside a puzzle, so the targets stay and the next group of pieces is
    // shown. T3_CM and T6_CM close a puzzle and move on to the next, and T9_CM ends the prologue.
    for (const char* t : {"T1_CM", "T2_CM", "T4_CM", "T5_CM", "T8_CM"})
        on(t, EventKey_CinematicManager::cmDone, &SC_Prologue::Star_OneSubPathDone);
    for (const char* t : {"T3_CM", "T6_CM"})
        on(t, EventKey_CinematicManager::cmDone, &SC_Prologue::Star_BeginNewPath);
    on("T7_CM", EventKey_CinematicManager::cmDone, &SC_Prologue::allowInteractionKeepingLook);
    on("T9_CM", EventKey_CinematicManager::cmDone, &SC_Prologue::PrologueDone);
    on(camEffect_Transition, EventKey_CameraEffect::FadeInBegin, &SC_Prologue::Music_FadeOut_StageMusic);
    on(camEffect_Transition, EventKey_CameraEffect::FadeInDone, &SC_Prologue::Set_TransitionFadeOut);
    on(camEffect_Transition, EventKey_CameraEffect::FadeOutBegin, &SC_Prologue::Music_FadeIn_StageMusic);
    on(camEffect_Transition, EventKey_CameraEffect::FadeOutDone, &SC_Prologue::Transition_DoNotFollowCamera);
    if (engine::Collider2D* lamp = lamp_coll.get()) lamp->setEnabled(true);
    if (engine::Animator* anim = man_anim.get()) anim->SetBool("CanCoughs", true);
    allowInteraction(true);
}

void SC_Prologue::Delete_SubStage_StarFollowPathMechanic() {
    EventManager::StopListeningAllEvents();
    Delete_PreviousSubStage();
}

void SC_Prologue::Star_BeginNewPath() {
    // The index starts at -1, so the first call gives 0. Past the last puzzle the method returns
    // without loading targets or opening input.
    ++currentStarPathPuzzle;
    if (engine::Animator* anim = man_anim.get()) anim->SetBool("CanCoughs", true);
    if (currentStarPathPuzzle >= static_cast<int>(puzzle.size())) return;
    if (engine::Collider2D* lamp = lamp_coll.get()) lamp->setEnabled(false);
    if (engine::Collider2D* star = star_coll.get()) star->setEnabled(false);
    // The groups are indexed by the transition count of the whole stage, not by puzzle. After
    // three placed pieces the count is 3, so puzzle 1 begins with group 3.
    if (currentStarSubPhase >= 0 && currentStarSubPhase < static_cast<int>(path_pieces.size()))
        if (engine::SceneObject* group = path_pieces[static_cast<size_t>(currentStarSubPhase)].get())
            group->SetActive(true);
    // Has to follow the raised index, which decides the list that is read.
    LoadPuzzlePositions();
    allowInteraction(true, 0.2f);
}

void SC_Prologue::Star_OneSubPathDone() {
    if (engine::Animator* anim = man_anim.get()) anim->SetBool("CanCoughs", true);
    // The count was already raised when the transition began: after the first one it is 1, so
    // group 1 appears for the second piece.
    if (currentStarSubPhase >= 0 && currentStarSubPhase < static_cast<int>(path_pieces.size()))
        if (engine::SceneObject* group = path_pieces[static_cast<size_t>(currentStarSubPhase)].get())
            group->SetActive(true);
    allowInteraction(true, 0.2f);
}

void SC_Prologue::Star_AllSubPathsDone() {
    currentPiecesCompleted = 0;
}

bool SC_Prologue::belongsToCurrentPuzzle(const engine::Transform& piece) const {
    // Before the first puzzle the index is -1 and after the last it can equal the size; in both
    // cases no piece belongs.
    if (currentStarPathPuzzle < 0 || currentStarPathPuzzle >= static_cast<int>(puzzle.size())) return false;
    const engine::SceneObject* root = puzzle[static_cast<size_t>(currentStarPathPuzzle)].get();
    return root && piece.IsChildOf(&root->transform());
}

void SC_Prologue::CheckDragIC() {
    // Judges whatever is selected at this moment, whereas checkReleased works from a name.
    InputController* input = InputController::Instance.get();
    checkDrag(input ? input->currentObjectSelected.get() : nullptr);
}

void SC_Prologue::checkReleased(const std::string& pieceName) {
    InputController* input = InputController::Instance.get();
    InteractableController* selected = input ? input->currentObjectSelected.get() : nullptr;
    // The selection counts just when its name fits, because by now it may be empty or hold another
    // object.
    if (selected && selected->name() == pieceName) {
        checkDrag(selected);
        return;
    }
    // An index of -1 turns into a huge number here, so the sign is tested before k is used.
    const size_t k = static_cast<size_t>(currentStarPathPuzzle);
    engine::SceneObject* root = currentStarPathPuzzle >= 0 && k < puzzle.size() ? puzzle[k].get() : nullptr;
    // Looks under the puzzle's root first and then under each slot. Just the current puzzle is
    // searched, so a name from another puzzle leads to null, which checkDrag ignores.
    engine::Transform* found = root ? root->transform().Find(pieceName) : nullptr;
    for (int i = 0; !found && root && i < root->transform().childCount(); ++i)
        found = root->transform().GetChild(i)->Find(pieceName);
    checkDrag(found ? found->gameObject().GetComponent<InteractableController>() : nullptr);
}

void SC_Prologue::checkDrag(InteractableController* ic) {
    InputController* input = InputController::Instance.get();
    auto* piece = ic ? dynamic_cast<OC_GroupElement*>(ic->ObjectController()) : nullptr;
    // Only a piece of the path puzzle now being laid counts; another puzzle's piece with the same id does
    // not.
    if (!piece || !belongsToCurrentPuzzle(piece->transform())) return;
    // Pieces go in by number: with one placed, elementID 1 is the one accepted, and a different
    // piece is passed over in silence.
    if (piece->elementID != currentPiecesCompleted) return;
    if (currentPiecesCompleted < 0 || currentPiecesCompleted >= static_cast<int>(puzzleData.positions.size()))
        return;
    const engine::Vector3 t = puzzleData.positions[static_cast<size_t>(currentPiecesCompleted)];
    const engine::Vector3 p = piece->transform().localPosition();
    // The drop may miss by up to offset on each axis, edges included, and z is not looked at. With
    // a target x of 5 and an offset of 2, x from 3 to 7 is accepted.
    if (p.x < t.x - offset || p.x > t.x + offset || p.y < t.y - offset || p.y > t.y + offset) return;

    // From here the piece counts as placed. Input stays closed until a handler of the following
    // transition opens it.
    if (input) input->DisableInteraction();
    // Has to be tested before Star_ContinueToPath raises the count: with nine transitions it is 8
    // when the last piece is placed.
    if (currentStarSubPhase == static_cast<int>(director_transitions.size()) - 1)
        AchievementsManager::ReportIfRunning(kAchievementLastPiece);
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(sfx_piecePut, engine::Vector3());
    if (auto* drag = dynamic_cast<IC_Drag_ByPosition*>(ic)) drag->hasDragBeenCompleted = true;
    piece->activated = true;
    // Without body and collider the placed piece can no longer be grabbed or pushed from its seat.
    if (auto* body = piece->GetComponent<engine::Rigidbody2D>()) world().Destroy(body);
    if (engine::Collider2D* coll = piece->coll()) world().Destroy(coll);
    std::optional<int> seat = SeatIndex(piece->X(), piece->Y(), width, height);
    if (!seat || *seat >= static_cast<int>(puzzleData.positions.size())) seat = currentPiecesCompleted;
    piece->MoveToLocalPosition(puzzleData.positions[static_cast<size_t>(*seat)]);
    if (engine::SpriteRenderer* sprite = piece->spriteRenderer()) {
        sprite->sortingLayer = "Default";
        sprite->sortingOrder = 0;
    }
    // Raised ahead of the delayed call, because Star_ContinueToPath tests it to see whether the
    // puzzle is full.
    ++currentPiecesCompleted;
    // The text matches the op registered at the end of the file; rename the two together.
    Invoke("Star_ContinueToPath", 0.7f);
}

void SC_Prologue::Star_ContinueToPath() {
    // Must run before the count is raised, since its cases are written for the index of the
    // transition about to play.
    SetManParameters();
    // The camera follows from here until Transition_DoNotFollowCamera switches it off at the end
    // of the fade-out.
    if (CameraFollowCamera* follow = camFollowCam.get()) follow->setEnabled(true);
    if (engine::Animator* anim = man_anim.get()) anim->SetBool("CanCoughs", false);
    const size_t phase = static_cast<size_t>(currentStarSubPhase);
    if (currentStarSubPhase >= 0 && phase < director_transitions.size())
        startCinematic(director_transitions[phase].get());
    if (currentStarSubPhase >= 0 && phase < path_pieces.size())
        if (engine::SceneObject* group = path_pieces[phase].get()) {
            engine::Transform& g = group->transform();
            // Starts at 1, so child 0 of the group is not faded out with the others.
            for (int i = 1; i < g.childCount(); ++i)
                if (auto* fade = g.GetChild(i)->gameObject().GetComponent<DisappearOpacity>())
                    fade->setEnabled(true);
        }
    ++currentStarSubPhase;
    // After the third piece the count goes from 3 back to 0 here, because Star_BeginNewPath does
    // not reset it.
    if (currentPiecesCompleted == kPiecesPerPath) currentPiecesCompleted = 0;
}

void SC_Prologue::SetManParameters() {
    FollowLinePath* walk = man_followLine.get();
    engine::Animator* anim = man_anim.get();
    auto play = [anim](const char* state) {
        if (anim) anim->Play(state);
    };
    // A phase that sets no smoothTime keeps the last one: 10.5 from phase 3 still holds in 4 and
    // 5, until phase 6 makes it 15.
    switch (currentStarSubPhase) {
    case 3:
        if (walk) walk->smoothTime = 10.5f;
        break;
    case 4:
        play("ManWithLampTurned-WalksWindIdle");
        break;
    case 6:
        if (walk) walk->smoothTime = 15;
        play("ManNoLamp-WalksIdle");
        break;
    case 7:
        if (walk) walk->smoothTime = 9;
        play("UndressedMan-Walks");
        break;
    case 8:
        play("Nothing");
        break;
    default:
        break;
    }
    // Runs for all phases, also those without a case, so the man walks on after each placed piece.
    if (walk) walk->Trigger_FollowPath(0.5f);
}

void SC_Prologue::Set_TransitionFadeOut() {
    CameraFadeEffect_Cinematic* fade = camFadeEffect.get();
    // The count was raised when the cinematic started, so 1 stands for the first transition, which
    // gets no fade-out from here, and 2 for the second, which gets 0.5 instead of 1.0.
    if (!fade || currentStarSubPhase == 1) return;
    fade->Start_FadeOut(currentStarSubPhase == 2 ? 0.5f : 1.0f);
}

void SC_Prologue::Transition_DoNotFollowCamera() {
    if (CameraFollowCamera* follow = camFollowCam.get()) follow->setEnabled(false);
}

void SC_Prologue::PrologueDone() {
    // The stage does not wait for these 12 seconds: EndScene is called in the same pass.
    rampBlanco(100, 0, 12);
    // Goes before EndScene, so that events raised while the scene ends no longer call into this
    // stage.
    EventManager::StopListeningAllEvents();
    Delete_PreviousSubStage();
    EndScene();
}

void SC_Prologue::Music_FadeOut_StageMusic() {
    if (currentStarPathPuzzle < static_cast<int>(director_transitions.size()) - 1)
        rampBlanco(100, 0, stageMusicFadeTime);
}

void SC_Prologue::Music_FadeIn_StageMusic() {
    rampBlanco(0, 100, stageMusicFadeTime);
}

void SC_Prologue::rampBlanco(float from, float to, float time) {
    // No wait and no stop at the end: the event plays on even at 0, so a later ramp can bring it
    // back.
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->LerpParameter(stageMusic, "Blanco", from, to, time, 0, false, true);
}

void SC_Prologue::LoadPuzzlePositions() {
    // Sized before reading, so that entries the file does not supply keep a default position and
    // all seats remain valid indices.
    puzzleData = PuzzleData(height, width);
    if (height * width <= 0) return;
    const engine::SceneObject* root =
        currentStarPathPuzzle >= 0 && currentStarPathPuzzle < static_cast<int>(puzzle.size())
            ? puzzle[static_cast<size_t>(currentStarPathPuzzle)].get()
            : nullptr;
    // The lists are numbered from 1: puzzle 0 reads pieces_path1.
    const std::string key = "pieces_path" + std::to_string(currentStarPathPuzzle + 1);
    std::optional<std::string> text = engine().resources().readText(kStarPathResource);
    // Parsed without exceptions: malformed text gives a discarded value, which is not an object
    // and so ends in the fallback below, like a missing file. Comments in the text are accepted.
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false, true) : nlohmann::json();
    // Points into doc, so doc has to live until the positions are copied.
    const nlohmann::json* entries =
        doc.is_object() && doc.contains(key) && doc[key].is_array() ? &doc[key] : nullptr;
    if (!entries) {
        // Without the file the pieces still have somewhere to go: where the scene lays them out solved.
        engine().log().warn(std::string("SC_Prologue: ") + kStarPathResource +
                            (text ? " has no array \"" + key + "\"" : std::string(" is missing")) +
                            "; the targets are taken from the scene");
        if (root) puzzleData = PuzzleData(root->transform(), height, width);
        return;
    }
    auto component = [](const nlohmann::json& entry, int place) {
        // A missing or non-numeric place gives 0 for that axis, where get would throw on a wrong
        // type. The entry [4, 2] becomes (4, 2, 0).
        return entry.is_array() && place < static_cast<int>(entry.size()) &&
                       entry[static_cast<size_t>(place)].is_number()
                   ? entry[static_cast<size_t>(place)].get<float>()
                   : 0.0f;
    };
    for (size_t i = 0; i < puzzleData.positions.size() && i < entries->size(); ++i) {
        const nlohmann::json& e = (*entries)[i];
        puzzleData.positions[i] = engine::Vector3(component(e, _X), component(e, _Y), component(e, _Z));
    }
}

void SC_Prologue::SavePuzzlePositions() {
    std::optional<std::string> text = engine().resources().readText(kStarPathResource);
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false, true) : nlohmann::json();
    // Without a readable document there is nothing to update, and no file is written.
    if (doc.is_discarded() || doc.is_null()) {
        engine().log().error("EROR");
        return;
    }
    for (int k = 1; k <= kPathPuzzles; ++k) {
        const engine::SceneObject* root =
            k - 1 < static_cast<int>(puzzle.size()) ? puzzle[static_cast<size_t>(k - 1)].get() : nullptr;
        puzzleData = root ? PuzzleData(root->transform(), height, width) : PuzzleData(height, width);
        if (height * width <= 0) continue;
        // A missing key is created as null, and indexing null by number turns it into an array
        // that grows as needed. Other keys of the document, and entries beyond the board's size,
        // stay as they were read.
        nlohmann::json& list = doc["pieces_path" + std::to_string(k)];
        for (size_t i = 0; i < puzzleData.positions.size(); ++i) {
            const engine::Vector3& v = puzzleData.positions[i];
            list[i] = nlohmann::json::array({v.x, v.y, v.z});
        }
    }
    // The folder of the preferences file is the game's persistent data folder.
    const std::string folder = engine().prefs().path().parent_path().string();
    // The one file holds the lists of all three puzzles; the current puzzle index merely names it,
    // p0.json during the first. The resource that was read is not overwritten.
    std::ofstream out(folder + "/p" + std::to_string(currentStarPathPuzzle) + ".json", std::ios::trunc);
    out << doc.dump(2);
    engine().log().info(folder);
}

void SC_Prologue::setFadeId(const char* id) {
    if (CameraFadeEffect_Cinematic* fade = camFadeEffect.get()) fade->id = id;
}

void SC_Prologue::allowInteraction(bool blackBackground, float wait) {
    if (InputController* input = InputController::Instance.get())
        input->AllowInteraction(blackBackground, wait);
}

void SC_Prologue::allowInteractionKeepingLook() {
    // Uses the overload without arguments, so no choice of background is passed along.
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction();
}

void SC_Prologue::startCinematic(engine::CinematicDirector* director) {
    // A warning is all that happens here. No done event can be expected for a missing cinematic,
    // so a caller whose next step hangs on one must test for it, as Init_SubStage_Begining does.
    if (!CinematicManager::Start(director))
        engine().log().warn("SC_Prologue: a cinematic to start is missing");
}

using SC_Prologue_WhereStartLevel = SC_Prologue::WhereStartLevel;
// Names and numbers repeat the enum in the header and must be kept in step with it.
VELUN_REGISTER_ENUM(SC_Prologue_WhereStartLevel, {{"ManBegining", 0}, {"DiskMechanic", 1}, {"T1", 2}});

VELUN_REGISTER_TYPE(SC_Prologue, StageBaseController) {
    // The puzzle, transition and placed-piece counters are not registered, so they start from the
    // values in the header. currentManInteraction is registered and can start elsewhere.
    type.field("stageMusicFadeTime", &SC_Prologue::stageMusicFadeTime)
        .field("whereToStartLevel", &SC_Prologue::whereToStartLevel)
        .field("director_begin", &SC_Prologue::director_begin)
        .field("appear_man", &SC_Prologue::appear_man)
        .field("logos", &SC_Prologue::logos)
        .field("background_coll", &SC_Prologue::background_coll)
        .field("man_coll", &SC_Prologue::man_coll)
        .field("man_anim", &SC_Prologue::man_anim)
        .field("director_manICCinematics", &SC_Prologue::director_manICCinematics)
        .field("director_starAppears", &SC_Prologue::director_starAppears)
        .field("currentManInteraction", &SC_Prologue::currentManInteraction)
        .field("activationLightning", &SC_Prologue::activationLightning)
        .field("cam_whiteWorld", &SC_Prologue::cam_whiteWorld)
        .field("cm_whiteworld", &SC_Prologue::cm_whiteworld)
        .field("camFadeEffect", &SC_Prologue::camFadeEffect)
        .field("music_mundoBlanco", &SC_Prologue::music_mundoBlanco)
        .field("lamp_coll", &SC_Prologue::lamp_coll)
        .field("star_coll", &SC_Prologue::star_coll)
        .field("man_followLine", &SC_Prologue::man_followLine)
        .field("camFollowCam", &SC_Prologue::camFollowCam)
        .field("path_pieces", &SC_Prologue::path_pieces)
        .field("director_transitions", &SC_Prologue::director_transitions)
        .field("sfx_piecePut", &SC_Prologue::sfx_piecePut)
        .field("puzzle", &SC_Prologue::puzzle)
        .field("height", &SC_Prologue::height)
        .field("width", &SC_Prologue::width)
        .op("Star_ContinueToPath", &SC_Prologue::Star_ContinueToPath)
        .op("Star_BeginNewPath", &SC_Prologue::Star_BeginNewPath)
        .op("Star_OneSubPathDone", &SC_Prologue::Star_OneSubPathDone)
        .op("CheckDragIC", &SC_Prologue::CheckDragIC)
        .op("PrologueDone", &SC_Prologue::PrologueDone)
        .op("SavePuzzlePositions", &SC_Prologue::SavePuzzlePositions);
}
