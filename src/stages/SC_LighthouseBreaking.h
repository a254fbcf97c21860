#pragma once
// The breaking-lighthouse stage: after a bird's flight the words "let it go" appear; touching them starts
// the breaking. The player rocks the tower right, left and right with sideways swipes, each cracking it
// further, then swipes it up to shake it loose; the blade then cuts the ropes that hold it, segment by
// segment, and when the last rope snaps the lighthouse rises and the stage ends.
#include "core/Direction.h"
#include "core/StageBaseController.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class CinematicDirector;
class Collider2D;
class Rigidbody2D;
class SceneObject;
} // namespace engine
class TextController;

class SC_LighthouseBreaking : public StageBaseController {
public:
    engine::Ref<engine::CinematicDirector> director_begin;
    engine::Ref<engine::CinematicDirector> director_shake;
    engine::Ref<engine::CinematicDirector> director_end;
    engine::Ref<TextController> txt_letgo;
    engine::Ref<IC_Swipe> ic_tower;
    Direction previousDir = Direction::None;
    int num_lighousehorizontalswipes = 0;
    float desplazamiento = 10;
    std::vector<engine::Ref<engine::SceneObject>> lighthouseLower;
    engine::Ref<engine::Rigidbody2D> rb_lighthouse;
    engine::Ref<engine::Collider2D> coll_lighthouse;
    std::vector<engine::Ref<engine::Rigidbody2D>> rb_lighthouseRopes;
    std::vector<engine::Ref<engine::SceneObject>> anim_feedbackSwipeRight;
    std::vector<engine::Ref<engine::SceneObject>> anim_feedbackSwipeLeft;
    std::vector<engine::Ref<engine::SceneObject>> anim_feedbackSwipeAbove;
    std::vector<engine::Ref<engine::Animator>> anim_crackingThunder;
    engine::Ref<engine::SceneObject> ropes;
    int num_ropes = 0;
    std::vector<bool> ropes_done;
    int num_ropes_done = 0;
    engine::AudioEventPath sfx_lighthouseRise;
    engine::AudioEventPath sfx_ropeDone;

    void Start() override;
    void Swipe_DoAction(IC_Swipe* ic_object, Direction dir) override;
    void TriggerEnterColliderAction(OC_TriggerCollider* oc_object, engine::Collider2D* collision) override;
    void Click_DoAction(InteractableController* ic_object) override;
    using StageBaseController::Swipe_DoAction;

    void Init_SubStage_Begin();
    void Delete_SubStage_Begin();
    void ActivateText_LetGo();
    void AllowInput();
    void TriggerText_LetGo();
    void Init_SubStage_LighthouseRopes();
    void Init_Events_LighthouseRopes();
    void MoveTower(Direction dir);
    void DesactivateReturningAnimation();
    void ActivateRocks();
    void ActivateRocks2();
    void ActivateSecondStonesbove();
    void TriggerEnd();
    void Delete_Events_LighthouseRopes();
    void DestroyRopes();

    // A rope's or a segment's name as the positive decimal number it stands for; 0 when it is not one.
    static int ParseCount(const std::string& name);

private:
    bool letGoStarted = false;
    bool shaken = false;
    bool ended = false;

    bool startCinematic(engine::CinematicDirector* director);
    void readRopes();
    void setCrack(int index);
    void activateFeedback(const std::vector<engine::Ref<engine::SceneObject>>& list, int index);
};
