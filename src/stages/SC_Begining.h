#pragma once
// The title stage: after the opening the player clears six clouds off the sky; the title then shows and
// fades away and the tower becomes touchable, and a touch on the mountain moves the music on and brings in
// the end background, whose own cinematic ends the stage. Entering it records the prologue as completed.
#include "core/StageBaseController.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Ref.h"

namespace engine {
class Animator;
class Camera;
class CinematicDirector;
class SceneObject;
} // namespace engine
class CameraFadeEffect_Cinematic;

class SC_Begining : public StageBaseController {
public:
    engine::Ref<InteractableController> ic_tower;
    int numTotalClouds = 6;
    engine::Ref<engine::Animator> anim_velunTittle;
    engine::Ref<engine::Animator> anim_velunTittle_CH;
    int currentCloudsGone = 0;
    engine::Ref<engine::CinematicDirector> director_begin;
    engine::Ref<engine::CinematicDirector> director_cloudICEnd;
    engine::Ref<engine::Camera> cam_blackWorld;
    engine::Ref<CameraFadeEffect_Cinematic> camFadeEffect;
    engine::Ref<engine::SceneObject> endBackground;
    engine::AudioEventPath velunTimeSFX;
    float velunWaitTime = 0;

    void Start() override;
    void Click_DoAction(InteractableController* ic_object) override;

    void Init_SubStage_Begin();
    void Start_SubStage_CloudsIC();
    void ShowEndCinematic();
    void LaunchVelunSFX();
    void EnableTowerInteraction();
    void EnableTittleDisappear();
    void Trigger_MountainIC();
    void TransitionStageMusicToCinematic();

    // The name the mountain's touch is raised under ("Mountain" + "Begin").
    static constexpr const char* kMountain = "Mountain";

private:
    engine::Animator* remainingTittle() const;
    void startOrSkip(engine::CinematicDirector* director, void (SC_Begining::*skipped)());
    void afterOpening();
    void afterCloudCinematic();
    bool mountainTouched = false;
};
