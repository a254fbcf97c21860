#pragma once
// The constellation stage: a black spot comes out over the lighthouse, the player touches every star of a
// constellation, and once all are lit the constellation cinematic plays and the star bells of the walking
// music fade away at its end.
#include "core/StageBaseController.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class CinematicDirector;
}

class SC_LighthouseShines : public StageBaseController {
public:
    engine::Ref<engine::CinematicDirector> director_constelationsDone;
    std::vector<engine::Ref<ObjectController>> oc_stars;
    bool isConstelationMechanicDone = false;
    engine::AudioEventPath blackSpotSppearSFX;
    float lightHouseWheelMusicFadeTime = 0;

    void Start() override;
    void Click_DoAction(InteractableController* ic_object) override;

    void PlayBlackHoleAppear();
    void CheckConstelationDone();
    void FadeOutLighthouseWheelMusic();
};
