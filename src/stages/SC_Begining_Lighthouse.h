#pragma once
// The lighthouse wheel stage: the animal walks in at dusk, the player enters the lighthouse and turns its
// wheel to raise the light bulb. Until the two blocks of the lock show the same state the bulb cannot climb
// past a set height and falls back. Once it is up, a touch plays the closing cinematic and the constellation
// stage, loading since the start, takes over.
#include "audio/MusicName.h"
#include "core/StageBaseController.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Ref.h"

namespace engine {
class Animator;
class CinematicDirector;
class Collider2D;
class VirtualCamera;
} // namespace engine
class IC_Click_Regenerate;
class LighthouseBlockStateChanger;

class SC_Begining_Lighthouse : public StageBaseController {
public:
    MusicName previousLevelMusic = MusicName::None;
    engine::Ref<engine::CinematicDirector> director_ronsocoEnters;
    engine::Ref<engine::Collider2D> coll_lighthouseInterior;
    engine::Ref<engine::CinematicDirector> director_lighthouseInteraction;
    engine::Ref<engine::VirtualCamera> vc_end;
    engine::Ref<IC_Rotate> ic_rotation;
    engine::Ref<engine::Animator> anim_lighthouseBulb;
    engine::Ref<IC_Click_Regenerate> ic_cloud;
    bool starting = false;
    bool lightbulbHasLock = true;
    float maxTruncatedLightbulbHeight = 0;
    engine::Ref<engine::Animator> blockParent;
    engine::Ref<LighthouseBlockStateChanger> blockPieceLeft;
    engine::Ref<LighthouseBlockStateChanger> blockPieceRight;
    engine::AudioEventPath pieceClickSound;
    engine::AudioEventPath piecePuzzleCompleted;

    void Start() override;
    void Rotate_DoAction(IC_Rotate* ic_object) override;
    void DoAction(ObjectController* oc_object) override;
    void Click_DoAction(InteractableController* ic_object) override;
    void Click_GroupElementAction(OC_GroupElement* oc_object) override;

    void Init_SubStage_MountainBreaks();
    void Delete_SubStage_MountainBreaks();
    void Start_WheelIC();
    void Init_SubStage_WheelIC();
    void DeleteCollLighthouseInterior();
    void Trigger_LighthouseInterior();
    void Delete_SubStage_WheelIC();
    void CheckBlockPuzzleCompleted();
    void ShowEndCinematic();

    // Sets the bulb's direction from the wheel and the lock: forward while the wheel turns and the bulb may
    // climb, backward otherwise.
    void UpdateBulbDirection();

private:
    bool wheelEntered = false;
};
