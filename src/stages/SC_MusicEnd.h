#pragma once
// The closing musical stage: six little musicians whistle the bars of a song that grows by one bar a round,
// the earlier bars hidden so the player plays them from memory. After each round a cinematic plays; after
// the third a root glows in the ground, and touching it grows the tree of the end, brings the closing music
// and the thanks, and a touch on the thanks ends the story and offers the credits.
#include "audio/MusicName.h"
#include "core/StageBaseController.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/data/EventList.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class Animator;
class CinematicDirector;
class SceneObject;
} // namespace engine
class AppearOpacity;
class DDRPuzzleManager;
class TextController;

class SC_MusicEnd : public StageBaseController {
public:
    // The stage is built for three bars: one more per round.
    static constexpr int kBarCharts = 3;

    std::vector<engine::Ref<DDRPuzzleManager>> ddrPuzzles;
    int mainDDRStageIndex = -1;
    int currentDDRStage = 0;
    engine::Ref<engine::CinematicDirector> director_begin;
    engine::Ref<engine::CinematicDirector> cinematic1;
    engine::Ref<engine::CinematicDirector> cinematic2;
    engine::Ref<engine::CinematicDirector> cinematic3;
    engine::Ref<engine::CinematicDirector> director_end;
    engine::Ref<engine::Animator> anim_starMarker;
    engine::EventList onGroundDDRfinished;
    engine::EventList onDeathDDRFinished;
    bool onGround = true;
    engine::Ref<AppearOpacity> appear_manLyingBlock;
    engine::Ref<TextController> txt_end;
    engine::Ref<engine::SceneObject> vcam;
    engine::Ref<engine::SceneObject> panel_end;
    MusicName previousLevelMusic = MusicName::None;
    engine::AudioEventPath music_raizCrece;
    engine::AudioEventPath music_melodiaCompletatutti;
    engine::AudioEventPath sfx_star;

    void Start() override;
    void Click_DoAction(InteractableController* ic_object) override;

    void Init_SubStage_Begin();
    void Init_BarCharts();
    void AllowInput();
    void ActiavateNextMainDDRStage();
    void ActivateCurrentDDRBar();
    void BeginNextLine();
    void OnCurrentDDRBarCompleted();
    void LaunchDDRStageCinematic();
    void LaunchCinematic1();
    void LaunchCinematic2();
    void LaunchCinematic3();
    void OnCinematicFinished();
    void OnAllPuzzlesCompleted();
    void ActivateDDRPuzzle();
    void Trigger_End();
    void TriggerMusic_RaizCrece();
    void Trigger_Exit();
    void Trigger_CloseApp();
    void TriggerMusic_StopAll();
    void StopAll();

    // The chart a press goes to now; none before the first round, between rounds and after the last bar.
    DDRPuzzleManager* ChartInPlay() const;
    bool endTriggered() const { return endTriggered_; }
    bool closed() const { return closed_; }

private:
    DDRPuzzleManager* chart(int index) const;
    void validateBarCharts();
    void startCinematic(engine::CinematicDirector* director, const char* what);
    void playRoundCinematic(engine::CinematicDirector* director, const char* what, bool closesSong);

    bool endTriggered_ = false;
    bool closed_ = false;
};
