/*
 * Runs a song puzzle in growing rounds and then the ending. mainDDRStageIndex is the round and
 * currentDDRStage the bar within it, both counted from 0, so round m plays charts 0 to m. A
 * finished bar reaches OnCurrentDDRBarCompleted, which moves to the next bar or launches the
 * round's cinematic, whose end starts the next round. When no chart is left an event list is
 * invoked, and a touch on the final root leads through Trigger_End and Trigger_Exit to
 * Trigger_CloseApp. Init_BarCharts must run before any round, as it prunes the list and resets
 * both indices.
 */
#include "stages/SC_MusicEnd.h"

#include "audio/FMODSoundManager.h"
#include "audio/MusicManager.h"
#include "core/AchievementsManager.h"
#include "core/CinematicManager.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Preferences.h"
#include "presentation/AppearOpacity.h"
#include "presentation/TextController.h"
#include "puzzles/DDRPuzzleManager.h"

#include <algorithm>

namespace {

constexpr const char* kFinalRoot = "FinalRoot";
constexpr int kEndAchievement = 10;

// Fetched afresh at each use and possibly null, so callers test the result before using it; the
// same holds for sound().
InputController* input() {
    return InputController::Instance.get();
}

FMODSoundManager* sound() {
    return FMODSoundManager::Instance.get();
}

} // namespace

void SC_MusicEnd::Start() {
    StageBaseController::Start();
    Init_SubStage_Begin();
    if (engine::SceneObject* cam = vcam.get()) {
        // The shift is added to the position the scene gave the camera, so running Start a second
        // time would move it again.
        engine::Vector3 p = cam->transform().position();
        cam->transform().setPosition({p.x, p.y + 0.42f, p.z + 4});
    }
}

// The rounds index the charts by number, so a missing chart or a fourth one would leave a round that can
// never be played or never be reached: the list is checked once, and only three live charts are kept.
void SC_MusicEnd::validateBarCharts() {
    std::vector<engine::Ref<DDRPuzzleManager>> kept;
    for (size_t i = 0; i < ddrPuzzles.size(); ++i) {
        DDRPuzzleManager* c = ddrPuzzles[i].get();
        if (!c) {
            engine().log().error("SC_MusicEnd: bar chart " + std::to_string(i) + " is missing");
            continue;
        }
        // The duplicate test has to come before the count test. With the list A, B, C, A the last
        // entry is dropped here; if the count were tested first, A would be taken for a fourth
        // chart and hidden, although round 0 plays it.
        if (std::find(kept.begin(), kept.end(), ddrPuzzles[i]) != kept.end()) {
            engine().log().error("SC_MusicEnd: bar chart " + std::to_string(i) + " (" + c->name() +
                                 ") is listed twice; its first place stands");
            continue;
        }
        if (static_cast<int>(kept.size()) == kBarCharts) {
            engine().log().error("SC_MusicEnd: bar chart " + std::to_string(i) + " (" + c->name() +
                                 ") is one more than the three rounds play; it stays hidden");
            c->gameObject().SetActive(false);
            continue;
        }
        kept.push_back(ddrPuzzles[i]);
    }
    if (static_cast<int>(kept.size()) != kBarCharts)
        engine().log().error("SC_MusicEnd: the stage plays three bar charts, " + std::to_string(kept.size()) +
                             " found; the rounds end after the last one there is");
    // Places close up but keep their order: A, missing, B, C becomes A, B, C, so B is now chart 1.
    // The indices in the log messages are those of the old list.
    ddrPuzzles = std::move(kept);
}

// Takes any index and answers null outside the list, so callers may pass -1 before the first round
// or one past the last chart.
DDRPuzzleManager* SC_MusicEnd::chart(int index) const {
    if (index < 0 || index >= static_cast<int>(ddrPuzzles.size())) return nullptr;
    return ddrPuzzles[static_cast<size_t>(index)].get();
}

// A bar index above the round index means the round's bars are done and its cinematic is due or
// playing. After the third round's cinematic both indices are 3, so that test lets them through
// and chart(3) gives the null instead.
DDRPuzzleManager* SC_MusicEnd::ChartInPlay() const {
    if (mainDDRStageIndex < 0 || currentDDRStage > mainDDRStageIndex) return nullptr;
    return chart(currentDDRStage);
}

void SC_MusicEnd::Init_SubStage_Begin() {
    Init_BarCharts();
    if (engine::CinematicDirector* begin = director_begin.get()) {
        EventManager::StartListening(begin->name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &SC_MusicEnd::AllowInput));
        // The object is cast to the base class so that its type matches the class that owns
        // Delete_PreviousSubStage.
        EventManager::StartListening(begin->name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(static_cast<StageBaseController*>(this),
                                                         &StageBaseController::Delete_PreviousSubStage));
    }
    EventManager::StartListening(kFinalRoot, EventKey_IC::Begin,
                                 EventListener::Bind(this, &SC_MusicEnd::Trigger_End));
    // Both listeners are in place before the cinematic starts, so its end cannot be missed. With
    // no director no done event will come, so the two steps are called here directly.
    if (director_begin) {
        startCinematic(director_begin.get(), "opening");
    } else {
        engine().log().warn("SC_MusicEnd: no opening cinematic to play; the musicians are ready at once");
        AllowInput();
        Delete_PreviousSubStage();
    }
    // The first round is timed from here and not from the end of the cinematic, so it also comes
    // after 10.3 seconds when there is no opening to play.
    Invoke("ActiavateNextMainDDRStage", 10.3f);
    if (MusicManager* music = MusicManager::Instance.get())
        if (auto previous = music->GetMusicString(previousLevelMusic))
            if (FMODSoundManager* s = sound()) s->LerpParameter(*previous, "bye", 100, 0, 8, 0, true, true);
}

// A null director is logged and nothing more happens, so a caller whose next step hangs on the
// cinematic's done event must take that step itself, as Trigger_End does.
void SC_MusicEnd::startCinematic(engine::CinematicDirector* director, const char* what) {
    if (!director) {
        engine().log().warn(std::string("SC_MusicEnd: no ") + what + " cinematic to play");
        return;
    }
    CinematicManager::Start(director);
}

// Validation comes first so that the charts filled are the ones the rounds will index. The round
// index starts at -1 because ActiavateNextMainDDRStage raises it before use, which makes the first
// round 0.
void SC_MusicEnd::Init_BarCharts() {
    validateBarCharts();
    for (const auto& ref : ddrPuzzles)
        if (DDRPuzzleManager* c = ref.get()) c->FillDDRBarChart();
    onGround = true;
    mainDDRStageIndex = -1;
    currentDDRStage = 0;
}

void SC_MusicEnd::AllowInput() {
    if (InputController* in = input()) in->AllowInteraction(true);
}

void SC_MusicEnd::ActiavateNextMainDDRStage() {
    ++mainDDRStageIndex;
    const int m = mainDDRStageIndex;
    // The size is cast to int before 1 is taken off: with an empty list the limit is -1, so round
    // 0 already counts as finished, where an unsigned size would wrap to a huge number. With two
    // charts the rounds end when m reaches 2.
    if (m > static_cast<int>(ddrPuzzles.size()) - 1) {
        OnAllPuzzlesCompleted();
        return;
    }
    // In round 2 this hides charts 0 and 1 and leaves chart 2, the new one, readable. Play then
    // starts over from bar 0.
    for (int i = 0; i < m; ++i)
        if (DDRPuzzleManager* c = chart(i)) c->ObfuscatePuzzle();
    currentDDRStage = 0;
    ActivateCurrentDDRBar();
}

void SC_MusicEnd::ActivateCurrentDDRBar() {
    if (engine::Animator* marker = anim_starMarker.get()) {
        marker->SetTrigger("SetNewPosition");
        // The marker's ids count from 1 while the bars count from 0, so bar 0 sends id 1.
        marker->SetInteger("id", currentDDRStage + 1);
    }
    if (mainDDRStageIndex == 1)
        if (FMODSoundManager* s = sound()) s->PlayOneShot(sfx_star, engine::Vector3());
    if (DDRPuzzleManager* c = chart(currentDDRStage)) c->ActivateBarLine();
    Invoke("BeginNextLine", 0.3f);
}

// Works on the newest chart of the round, not on the bar being played: in round 2 chart 2 is
// activated after each of the three bars is set up, while ActivateBarLine goes to charts 0, 1 and
// 2 in turn.
void SC_MusicEnd::BeginNextLine() {
    if (DDRPuzzleManager* c = chart(mainDDRStageIndex)) c->ActivateBarChart();
}

void SC_MusicEnd::Click_DoAction(InteractableController* ic_object) {
    // Before the first round, between a round's last bar and the next round, and after the third chart
    // there is no bar to play: the press is not a note.
    if (DDRPuzzleManager* c = ChartInPlay()) c->OnNotePlayed(ic_object);
}

// Round 1 has bars 0 and 1: after the first the index becomes 1 and bar 1 is set up, after the
// second it becomes 2, which is above the round, and the cinematic is launched. The index then
// stays there, which keeps ChartInPlay null until the next round resets it.
void SC_MusicEnd::OnCurrentDDRBarCompleted() {
    ++currentDDRStage;
    if (currentDDRStage > mainDDRStageIndex)
        LaunchDDRStageCinematic();
    else
        ActivateCurrentDDRBar();
}

void SC_MusicEnd::LaunchDDRStageCinematic() {
    // Input stays off through the one-second wait and the cinematic; OnCinematicFinished gives it
    // back.
    if (InputController* in = input()) in->DisableInteraction();
    switch (mainDDRStageIndex) {
    case 0:
        Invoke("LaunchCinematic1", 1);
        break;
    case 1:
        Invoke("LaunchCinematic2", 1);
        break;
    case 2:
        Invoke("LaunchCinematic3", 1);
        // Reported as soon as the third round's last bar is done, so it does not depend on the
        // cinematic. A stage left with fewer than three charts does not get here.
        AchievementsManager::ReportIfRunning(kEndAchievement);
        break;
    default:
        break;
    }
}

// A round's cinematic hands the musicians back at its end; the one that closes the song also clears them
// away with the bars. Without the cinematic the story goes straight on.
void SC_MusicEnd::playRoundCinematic(engine::CinematicDirector* director, const char* what, bool closesSong) {
    if (!director) {
        engine().log().warn(std::string("SC_MusicEnd: no ") + what + " cinematic to play");
        OnCinematicFinished();
        if (closesSong) Delete_PreviousSubStage();
        return;
    }
    // Listening comes before starting, and under the director's own name, so each round hears the
    // end of its own cinematic.
    EventManager::StartListening(director->name(), EventKey_CinematicManager::cmDone,
                                 EventListener::Bind(this, &SC_MusicEnd::OnCinematicFinished));
    if (closesSong)
        EventManager::StartListening(director->name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(static_cast<StageBaseController*>(this),
                                                         &StageBaseController::Delete_PreviousSubStage));
    startCinematic(director, what);
}

void SC_MusicEnd::LaunchCinematic1() {
    playRoundCinematic(cinematic1.get(), "first round's", false);
}

void SC_MusicEnd::LaunchCinematic2() {
    playRoundCinematic(cinematic2.get(), "second round's", false);
}

void SC_MusicEnd::LaunchCinematic3() {
    playRoundCinematic(cinematic3.get(), "third round's", true);
    // Runs whether or not the cinematic was there, since playRoundCinematic returns normally in
    // both cases.
    if (FMODSoundManager* s = sound()) s->LerpParameter(stageMusic, "entierro", 0, 100, 8, 35, false, false);
}

// Input is given back before the next round is set up. After the last chart the same call finds no
// round left and ends in OnAllPuzzlesCompleted.
void SC_MusicEnd::OnCinematicFinished() {
    if (InputController* in = input()) in->AllowInteraction();
    ActiavateNextMainDDRStage();
}

// Init_BarCharts and ActivateDDRPuzzle both set onGround to true, so the second list is reached
// when code outside this class clears the flag after them.
void SC_MusicEnd::OnAllPuzzlesCompleted() {
    if (onGround)
        onGroundDDRfinished.Invoke();
    else
        onDeathDDRFinished.Invoke();
}

// Goes back to the first round at once, without the opening or its delay. It relies on
// Init_BarCharts having checked and filled the charts before.
void SC_MusicEnd::ActivateDDRPuzzle() {
    onGround = true;
    if (InputController* in = input()) in->AllowInteraction(true);
    mainDDRStageIndex = -1;
    ActiavateNextMainDDRStage();
}

void SC_MusicEnd::Trigger_End() {
    // The root is touched once: a second touch while the end plays would restart nothing but the music.
    if (endTriggered_) return;
    endTriggered_ = true;
    EventManager::StopListening(std::string(kFinalRoot) + "Begin");
    if (InputController* in = input()) in->DisableInteraction();
    // With an end cinematic the exit waits for its done event. Without one the exit is taken here,
    // and the startCinematic call below just logs the lack.
    if (director_end)
        EventManager::StartListening(director_end->name(), EventKey_CinematicManager::cmDone,
                                     EventListener::Bind(this, &SC_MusicEnd::Trigger_Exit));
    else
        Trigger_Exit();
    startCinematic(director_end.get(), "end");
    Invoke("TriggerMusic_RaizCrece", 1);
}

void SC_MusicEnd::TriggerMusic_RaizCrece() {
    if (FMODSoundManager* s = sound()) {
        s->PlayEvent(music_raizCrece, &transform(), false);
        s->LerpParameter(music_melodiaCompletatutti, "Créditos", 100, 0, 25, 0, true, true);
    }
    // The block appears on a smartphone only; with no camera controller the platform is unknown
    // and it is left as it is.
    CameraController* holder = CameraController::Instance.get();
    if (holder && holder->currentPlatform == Platform::Smartphone)
        if (AppearOpacity* appear = appear_manLyingBlock.get()) appear->setEnabled(true);
}

void SC_MusicEnd::Trigger_Exit() {
    Delete_PreviousSubStage();
    TextController* text = txt_end.get();
    if (!text) {
        engine().log().warn("SC_MusicEnd: no end text; the story closes at once");
        Trigger_CloseApp();
        return;
    }
    // Trigger_End switched input off, and it comes back once the text has fully appeared, so the
    // touch that closes the story has to wait for that. Both listeners are set before the
    // animation starts.
    EventManager::StartListening(text->name(), EventKey_TextController::txtAppDone, [] {
        if (InputController* in = input()) in->AllowInteraction();
    });
    EventManager::StartListening(text->name(), EventKey_IC::Begin,
                                 EventListener::Bind(this, &SC_MusicEnd::Trigger_CloseApp));
    text->TriggerAppearTextAnimation();
}

// Nothing here quits the program: progress is reset, the music parameters are moved, input goes
// off and the end panel is shown. The closed_ flag is needed because the listener on the text is
// not removed, and a second touch would reset progress again.
void SC_MusicEnd::Trigger_CloseApp() {
    if (closed_) return;
    closed_ = true;
    if (LevelManager* lm = LevelManager::Instance.get()) lm->ResetProgress();
    TriggerMusic_StopAll();
    if (InputController* in = input()) in->DisableInteraction();
    // The key is stored text, so its spelling must stay: a value saved under this name would not
    // be found under another.
    engine().prefs().SetInt("firtgameplayed0", 1);
    if (engine::SceneObject* panel = panel_end.get()) panel->SetActive(true);
}

// Moves a parameter on each of the two music events and stops neither; StopAll is the one that
// stops them.
void SC_MusicEnd::TriggerMusic_StopAll() {
    if (FMODSoundManager* s = sound()) {
        s->LerpParameter(stageMusic, "Créditos", 100, 50, 2, 0, false, false);
        s->LerpParameter(music_raizCrece, "End", 100, 50, 2, 0, false, false);
    }
}

void SC_MusicEnd::StopAll() {
    if (FMODSoundManager* s = sound()) {
        s->StopEvent(music_raizCrece, true);
        s->StopEvent(stageMusic, true);
    }
}

// The strings given to Invoke in this class are spelled exactly like the op names here, so
// renaming a method means changing its string in both places.
VELUN_REGISTER_TYPE(SC_MusicEnd, StageBaseController) {
    type.field("ddrPuzzles", &SC_MusicEnd::ddrPuzzles)
        .field("mainDDRStageIndex", &SC_MusicEnd::mainDDRStageIndex)
        .field("currentDDRStage", &SC_MusicEnd::currentDDRStage)
        .field("director_begin", &SC_MusicEnd::director_begin)
        .field("cinematic1", &SC_MusicEnd::cinematic1)
        .field("cinematic2", &SC_MusicEnd::cinematic2)
        .field("cinematic3", &SC_MusicEnd::cinematic3)
        .field("director_end", &SC_MusicEnd::director_end)
        .field("anim_starMarker", &SC_MusicEnd::anim_starMarker)
        .field("onGroundDDRfinished", &SC_MusicEnd::onGroundDDRfinished)
        .field("onDeathDDRFinished", &SC_MusicEnd::onDeathDDRFinished)
        .field("onGround", &SC_MusicEnd::onGround)
        .field("appear_manLyingBlock", &SC_MusicEnd::appear_manLyingBlock)
        .field("txt_end", &SC_MusicEnd::txt_end)
        .field("vcam", &SC_MusicEnd::vcam)
        .field("panel_end", &SC_MusicEnd::panel_end)
        .field("previousLevelMusic", &SC_MusicEnd::previousLevelMusic)
        .field("music_raizCrece", &SC_MusicEnd::music_raizCrece)
        .field("music_melodiaCompletatutti", &SC_MusicEnd::music_melodiaCompletatutti)
        .field("sfx_star", &SC_MusicEnd::sfx_star)
        .op("Init_SubStage_Begin", &SC_MusicEnd::Init_SubStage_Begin)
        .op("Init_BarCharts", &SC_MusicEnd::Init_BarCharts)
        .op("AllowInput", &SC_MusicEnd::AllowInput)
        .op("ActiavateNextMainDDRStage", &SC_MusicEnd::ActiavateNextMainDDRStage)
        .op("ActivateCurrentDDRBar", &SC_MusicEnd::ActivateCurrentDDRBar)
        .op("BeginNextLine", &SC_MusicEnd::BeginNextLine)
        .op("OnCurrentDDRBarCompleted", &SC_MusicEnd::OnCurrentDDRBarCompleted)
        .op("LaunchDDRStageCinematic", &SC_MusicEnd::LaunchDDRStageCinematic)
        .op("LaunchCinematic1", &SC_MusicEnd::LaunchCinematic1)
        .op("LaunchCinematic2", &SC_MusicEnd::LaunchCinematic2)
        .op("LaunchCinematic3", &SC_MusicEnd::LaunchCinematic3)
        .op("OnCinematicFinished", &SC_MusicEnd::OnCinematicFinished)
        .op("OnAllPuzzlesCompleted", &SC_MusicEnd::OnAllPuzzlesCompleted)
        .op("ActivateDDRPuzzle", &SC_MusicEnd::ActivateDDRPuzzle)
        .op("Trigger_End", &SC_MusicEnd::Trigger_End)
        .op("TriggerMusic_RaizCrece", &SC_MusicEnd::TriggerMusic_RaizCrece)
        .op("Trigger_Exit", &SC_MusicEnd::Trigger_Exit)
        .op("Trigger_CloseApp", &SC_MusicEnd::Trigger_CloseApp)
        .op("TriggerMusic_StopAll", &SC_MusicEnd::TriggerMusic_StopAll)
        .op("StopAll", &SC_MusicEnd::StopAll);
}
