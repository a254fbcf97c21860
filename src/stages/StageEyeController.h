/*
 * Gathers the state and entry points of one stage that runs through four sub-stages, each with its
 * own Init_SubStage and Init_Events method. Scene objects, cameras, animators and sounds are
 * public fields, while progress flags, the task subscription and the running Routine stay private.
 * Input comes in through the three overridden action methods, and the parameterless steps further
 * down can be run as callbacks.
 */
#pragma once
// The eye stage: a memory game of stars over the lying man, the remember cinematic with the animal and its
// words, and the eye world where little men work, wolves hunt, two of them pray the sun out and the player
// drags the sun into place so a flower grows and the story goes on to the infinite lighthouse.
#include "audio/MusicName.h"
#include "core/StageBaseController.h"
#include "input/IC_Click_Tasker.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <string>
#include <vector>

namespace engine {
// Declarations are enough here because these types are named only as pointers or as arguments of
// Ref. A source file that uses their members needs the full headers.
class Animator;
class Camera;
class CinematicDirector;
class Collider2D;
class SceneObject;
class VirtualCamera;
} // namespace engine
class GoToPosition;
class IC_BodyLights;
class IC_Drag;
class TextController;

class StageEyeController : public StageBaseController {
public:
    // The numbers are written out because they line up with the substage_id constants: eyelevel is
    // 2, as is substage_id_eyelevel. Value 3 is called end here and principal there. Change both
    // sets together; the enum is scoped, so comparing it with an id needs a cast.
    enum class mainCameraTarget : int { starSays = 0, remember = 1, eyelevel = 2, end = 3 };

    static constexpr int substage_id_starsays = 0;
    static constexpr int substage_id_remember = 1;
    static constexpr int substage_id_eyelevel = 2;
    static constexpr int substage_id_principal = 3;

    mainCameraTarget cameratarget = mainCameraTarget::starSays;
    engine::Ref<engine::CinematicDirector> director_startRememer;
    engine::Ref<engine::CinematicDirector> director_ronsocoTriggered;
    engine::Ref<engine::CinematicDirector> director_startTransition;
    engine::Ref<engine::CinematicDirector> director_startTransition_Celphone;
    engine::Ref<engine::CinematicDirector> director_sunAppear;
    engine::Ref<engine::CinematicDirector> director_flowerGrowsUp;
    engine::Ref<engine::CinematicDirector> director_trueEnd;
    engine::Ref<engine::VirtualCamera> vc_level;
    engine::Ref<engine::VirtualCamera> vc_levelCellphone;
    engine::Ref<engine::VirtualCamera> vc_remember;
    engine::Ref<engine::Camera> cam_level;
    engine::Ref<engine::Collider2D> coll_manlying;
    // Tied to oc_patterns: with five stars, IsPatternSound expects five entries here, each naming
    // one of those stars. Adding or removing a star therefore means changing both lists.
    std::vector<int> patterns;
    std::vector<engine::Ref<ObjectController>> oc_patterns;
    int currentPatternID = 0;
    bool canInteractWithStars = true;
    bool firstTimeShowingStars = true;
    float appearTime = 1;
    engine::Ref<IC_BodyLights> bodyLights;
    engine::Ref<engine::SceneObject> hill;
    engine::Ref<TextController> txt_remember;
    engine::Ref<engine::Animator> anim_littleman;
    engine::Ref<engine::Animator> anim_littleman2;
    engine::Ref<engine::Animator> anim_ronsoco;
    engine::Ref<engine::Animator> anim_manLying;
    engine::Ref<engine::Animator> anim_wolf1Victim;
    engine::Ref<engine::Animator> anim_wolf2Victim;
    std::vector<engine::Ref<engine::Animator>> anim_litlemans;
    engine::Ref<engine::Animator> anim_waterUp;
    bool activeLM4 = false;
    bool activeLM5 = false;
    engine::Ref<IC_Drag> ic_sun;
    engine::Ref<engine::SceneObject> sunBackground;
    engine::Ref<GoToPosition> sunGoToPosition;
    engine::Ref<engine::Animator> anim_littleRonsoco;
    engine::AudioEventPath manLyingTouchSFX;
    engine::AudioEventPath manTranformToWhiteMusic;
    // This and the later delay and time fields start at zero, unlike appearTime, which starts at
    // 1.
    float manTransformMusicDelay = 0;
    engine::AudioEventPath eyeTransitionMusic;
    float eyeTransitionMusicDelay = 0;
    float eyePuzzleTaskTransitionTime = 0;
    float celebrationTime1TransitionTime = 0;
    float celebrationTime2TransitionTime = 0;
    // Counts from 1, whereas currentPatternID counts from 0.
    int eyePuzzleStage = 1;
    engine::AudioEventPath sunAppearsMusic;
    float sunMusicToFadeTime = 0;
    float sunMusicWaitTime = 0;
    MusicName previousLevelMusicName = MusicName::None;
    float previousLevelMusicNameFadeOuTtime = 0;
    MusicName nextLevelMusicName = MusicName::None;
    // A separate string beside the enum value above; assigning one does not update the other.
    std::string pnextLevelMusicName;
    float nextLevelMusicNameTransitionTime = 0;

    void Start() override;
    void OnDestroy() override;

    void ChooseWhereToStartLevel();
    void Init_SubStage_StarSays();
    void Init_SubStage_Remember();
    void Init_SubStage_Eye();
    void Init_SubStage_End();
    void Init_Events_StarSays();
    void Init_Events_Remember();
    void Init_Events_Eye();
    void Init_Events_End();

    void StarSaysMechanic_init(float time);
    // Returns the same type as the private field showing, which can hold a run beyond the call
    // that began it.
    engine::Routine ShowPatterns(float time);
    void ResetPatterns();
    // Because of this overload, the bare name ResetPatterns is ambiguous as a callback; use a
    // lambda or a cast.
    void ResetPatterns(int i);
    void CheckStarSaysMechanicState(InteractableController* ic);

    void Click_DoAction(InteractableController* ic_object) override;
    void DoAction(ObjectController* oc_object) override;
    // True only for the sun dropped on its target: any other drop is not completed and glides back.
    bool Drag_DoAction(engine::Collider2D* drag_object, engine::Collider2D* coll) override;

    void Trigger_ManIC();
    // The star, eye and end sub-stages have a Delete method; remember has only its Init methods.
    void Delete_SubStage_StarSays();
    void Trigger_RonsocoIC();
    void ActivateTextRemember();
    void TriggerText_Remember();
    void Trigger_ManLyingAnimation();
    void PlayManTransformMusic();
    void PlayMusic_EyeTransition();
    void Trigger_SunIC();
    void Trigger_LittlemansCelebration();
    void FadeOutSunMusic();
    void Activate_End();
    void Delete_SubStage_End();
    void PlaySFX_EyePuzzleTaskDone();
    void LetsPray();
    // Takes the same two colliders as Drag_DoAction but returns nothing, so the verdict on a drop
    // has to come from that method.
    void Trigger_SunGoToPosition(engine::Collider2D* drag_object, engine::Collider2D* coll);
    void Trigger_LittlemansCelebration2();
    void PlayTransitionToInfiniteLighthouse();
    void Delete_SubStage_Eye();

    // True when the pattern has as many entries as there are stars and every entry names one of them.
    bool IsPatternSound() const;
    // Outside code can read the flag through this but cannot set it.
    bool HasPrayed() const { return prayed; }

private:
    // Kept as a member so the subscription object can outlive the function that creates it.
    IC_Click_Tasker::TaskStarted::Subscription taskStarted;
    engine::Routine showing;
    bool prayed = false;
    bool remembering = false;
    bool endActivated = false;

    // The const covers the controller, not the star: the returned pointer still lets a caller
    // change the object.
    ObjectController* star(int number) const;
    engine::Animator* starParentAnimator(int number) const;
    void validatePatterns();
    // Both strings and both floats sit side by side, so swapping event with parameter, or lerpTime
    // with wait, still compiles. Check the order at each call.
    void ramp(const std::string& event, const std::string& parameter, float lerpTime, float wait,
              bool stopAtEnd);
    void playEventOnCamera(const std::string& event);
    void startCinematic(engine::CinematicDirector* director, const char* what);
};
