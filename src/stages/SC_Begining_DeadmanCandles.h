#pragma once
// The candles stage: in a black world the player lights every candle and a dead man comes. Touching the
// lying man fades into a white world where, against a black clock, three statues must be cracked open with
// repeated touches; if the clock runs out the player is sent back to black (broken statues stay broken).
// With the statues broken the clock's text appears; touching it returns to black, the aviaries open, and
// touching the star ends the stage into the lighthouse wheel.
#include "audio/MusicName.h"
#include "core/StageBaseController.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class Animator;
class Camera;
class CinematicDirector;
class SceneObject;
class Transform;
class VirtualCamera;
} // namespace engine
class IC_BodyLights;
class ManCryingFMOEmitter;
class TextController;

class SC_Begining_DeadmanCandles : public StageBaseController {
public:
    static constexpr int substage_blackscene = 0;
    static constexpr int substage_whitescene = 1;
    static constexpr int substage_endscene = 2;
    enum class LevelState : int { Tittle = 0, Candles = 1, Statues = 2, End = 3 };

    LevelState levelState = LevelState::Statues;
    engine::Ref<engine::CinematicDirector> director_startTittle;
    engine::Ref<engine::CinematicDirector> director_deadmanAppear;
    engine::Ref<engine::CinematicDirector> director_endStart;
    engine::Ref<engine::VirtualCamera> vcam_end;
    MusicName previousLevelMusicName = MusicName::None;
    float previousLevelMusicNameFadeOutTime = 0;
    engine::AudioEventPath deadManAppearMusic;
    float deadManAppearDelay = 0;
    float deadManToWhiteLerpTime = 0;
    float deadManToBlackLerpTime = 0;
    float deadManStatueFinishLerpTime = 0;
    engine::AudioEventPath goToWhitePuzzleTransitionSFX;
    engine::AudioEventPath whitePaperSFX;
    float whitePaperSFXFadeTime = 0;
    engine::AudioEventPath starLoopSFX;
    float starLoopSFXFadeTime = 0;
    engine::AudioEventPath deadManTouchSFX;
    engine::AudioEventPath starTranslationSFX;
    engine::AudioEventPath itsTimeTouch;
    float transitionToNextSceneMusicFaderTime = 0;
    engine::AudioEventPath beginingLighthouseMusic;
    engine::Ref<engine::VirtualCamera> virtualCamera_whiteScene;
    engine::Ref<engine::VirtualCamera> virtualCamera_blackScene;
    engine::Ref<engine::Camera> cam_whiteScene;
    std::vector<engine::Ref<ObjectController>> oc_candles;
    std::vector<engine::Ref<ManCryingFMOEmitter>> anim_manCrying;
    std::vector<engine::Ref<engine::SceneObject>> transform_statues;
    engine::Ref<engine::Animator> anim_littleman;
    engine::Ref<engine::Animator> anim_ronsocoStar;
    bool isStatueMechanicDone = false;
    int num_statueBrokens = 0;
    engine::Ref<engine::Animator> anim_blackClock;
    engine::Ref<TextController> text_clock;
    engine::Ref<IC_BodyLights> bodyLights;
    std::vector<engine::Ref<engine::Animator>> anim_aviaries;

    void Start() override;
    void Click_DoAction(InteractableController* ic_object) override;
    void Click_GroupElementAction(OC_GroupElement* oc_object) override;
    void DoAction(ObjectController* oc_object) override;
    void ShaderEffectAction(const std::string& name) override;

    void Init_SubStage_CandlesIC();
    void Init_SubStage_StatuesIC();
    void AllowInput();
    bool CheckCandlesMechanicState();
    void PlayDeadMaNaPPEARDelay();
    void StopPreviousMusic();
    void ReleaseMemory_StageCandles();
    void TriggerManIC();
    void ChangeToWhiteScene();
    void ChangeToBlackScene();
    void StatueDoReaction(OC_GroupElement* oc);
    void CheckStatuesMechanicState(ObjectController* oc, engine::SceneObject* go);
    void TriggerClockEnd();
    void TriggerText();
    void TriggerTextIC();
    void TriggerLastTransitionToBlackScene();
    void TriggerMusic_StarLoopFadeOut();
    void TriggerAviarys();
    void Delete_PreviousSubStage_End();

    // A statue's index is valid when both its statue and its crying man are in the lists.
    bool IsStatueIndexValid(int elementID) const;

private:
    void lerp(const std::string& event, const std::string& parameter, float from, float to, float time,
              bool stopAtEnd, bool deletePrevious);
    void playEventOnCamera(const std::string& event, bool is3D);
    void playOneShotAtCamera(const std::string& event);
    void validateStatues();
};
