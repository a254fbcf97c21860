#pragma once
// Base of every stage controller: makes itself the current stage, makes sure the long-lived managers exist,
// receives every interaction outcome as an overridable callback, keeps the stage's sub-stages, ends the
// scene (into the next level, a named scene, after a delay, or into a scene preloaded in the background)
// and starts the stage's music.
#include "audio/MusicName.h"
#include "core/Direction.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct AsyncOperation;
class Collider2D;
class Collider3D;
class Transform;
} // namespace engine
class ObjectController;
class InteractableController;
class IC_Drag;
class IC_Swipe;
class IC_Rotate;
class IC_Swipe_PuzzlePiece;
class OC_GroupElement;
class OC_TriggerCollider;
class OC_Trigger3DCollider;

class StageBaseController : public engine::Component {
public:
    static engine::Ref<StageBaseController> Instance;

    std::shared_ptr<engine::AsyncOperation> async;
    bool win = false;
    std::string currentScene;
    std::string nextScene;
    std::vector<engine::Ref<engine::SceneObject>> subStages;
    MusicName stageMusicName = MusicName::None;
    bool skipStageMusicOnStart = false;
    engine::AudioEventPath stageMusic;

    // Creation and start steps; stage scripts that override them call these first.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void DoAction(ObjectController* oc_object);
    virtual void Click_DoAction(InteractableController* ic_object);
    virtual void MultipleTaps_DoAction(InteractableController* ic_object);
    virtual void Drag_Alert(IC_Drag* ic_object, Direction dir);
    virtual bool Drag_DoAction(engine::Collider2D* drag_object, engine::Collider2D* coll);
    virtual void Swipe_DoAction(IC_Swipe* ic_object);
    virtual void Swipe_DoAction(IC_Swipe* ic_object, Direction dir);
    virtual void Rotate_DoAction(IC_Rotate* ic_object);
    virtual void Click_GroupElementAction(OC_GroupElement* oc_object);
    virtual bool Drag_GroupElementAction(OC_GroupElement* oc_object);
    virtual void Swipe_GroupElementAction(OC_GroupElement* oc_object);
    virtual engine::Vector3 Swipe_Puzzle(IC_Swipe_PuzzlePiece* ic_object, Direction dir);
    virtual void TriggerEnterColliderAction(OC_TriggerCollider* oc_object, engine::Collider2D* collision);
    virtual void TriggerExitColliderAction(OC_TriggerCollider* oc_object, engine::Collider2D* collision);
    virtual void TriggerCollider3DAction(OC_Trigger3DCollider* oc_object, engine::Collider3D* collision);
    virtual void ShaderEffectAction(const std::string& name);

    void TriggerLevelCompleted();
    void Activate_SubStage(int id);
    void Delete_SubStage(int id);
    void Delete_PreviousSubStage();
    void EndScene();
    void EndScene(float time);
    void EndScene(const std::string& nextScene);
    void LoadNextScenePreviously();
    engine::Routine LoadNextScene(std::string level);
    void PlayNextScenePreviouslyLoaded();
    void PlayNextScenePreviouslyLoaded(float time);
    void AnimationBackwards(bool isPuzzleCompleted, InteractableController* ic,
                            const std::string& failAnimation);
    void AnimationBackwards(bool isPuzzleCompleted, InteractableController* ic);

private:
    void startStageMusic();
};
