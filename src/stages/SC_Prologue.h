#pragma once
// The prologue: a man under lightning in a black world, three touches and their cinematics, the cut to the
// white world and its disk puzzle, then three star-path puzzles of three pieces each, every piece dragged to
// its place sending the man on along his line; the ninth transition ends the prologue into the title.
#include "core/StageBaseController.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Camera;
class CinematicDirector;
class Collider2D;
class SceneObject;
class Transform;
} // namespace engine
class AppearOpacity;
class CameraFadeEffect_Cinematic;
class CameraFollowCamera;
class FollowLinePath;
class RandomObjectActivation;

class SC_Prologue : public StageBaseController {
public:
    enum class WhereStartLevel { ManBegining = 0, DiskMechanic = 1, T1 = 2 };

    // The target positions of one path puzzle, one per piece; a piece at grid x, y has index x + y × width.
    class PuzzleData {
    public:
        std::vector<engine::Vector3> positions;
        PuzzleData() = default;
        PuzzleData(int height, int width);
        // The solved positions as the scene lays them out: the first child of each slot of the root.
        PuzzleData(const engine::Transform& root, int height, int width);
    };

    static constexpr float offset = 2.0f;
    static constexpr const char* camEffect_ManIC = "1";
    static constexpr const char* camEffect_Transition = "2";
    static constexpr int _X = 0, _Y = 1, _Z = 2;

    float stageMusicFadeTime = 4;
    WhereStartLevel whereToStartLevel = WhereStartLevel::ManBegining;
    engine::Ref<engine::CinematicDirector> director_begin;
    engine::Ref<AppearOpacity> appear_man;
    std::vector<engine::Ref<engine::SceneObject>> logos;
    engine::Ref<engine::Collider2D> background_coll;
    engine::Ref<engine::Collider2D> man_coll;
    engine::Ref<engine::Animator> man_anim;
    std::vector<engine::Ref<engine::CinematicDirector>> director_manICCinematics;
    engine::Ref<engine::CinematicDirector> director_starAppears;
    int currentManInteraction = 0;
    engine::Ref<RandomObjectActivation> activationLightning;
    engine::Ref<engine::Camera> cam_whiteWorld;
    engine::Ref<engine::SceneObject> cm_whiteworld;
    engine::Ref<CameraFadeEffect_Cinematic> camFadeEffect;
    engine::AudioEventPath music_mundoBlanco;
    engine::Ref<engine::Collider2D> lamp_coll;
    engine::Ref<engine::Collider2D> star_coll;
    engine::Ref<FollowLinePath> man_followLine;
    engine::Ref<CameraFollowCamera> camFollowCam;
    std::vector<engine::Ref<engine::SceneObject>> path_pieces;
    std::vector<engine::Ref<engine::CinematicDirector>> director_transitions;
    engine::AudioEventPath sfx_piecePut;
    int currentStarPathPuzzle = -1;
    int currentStarSubPhase = 0;
    int currentPiecesCompleted = 0;
    std::vector<engine::Ref<engine::SceneObject>> puzzle;
    int height = 0;
    int width = 0;
    PuzzleData puzzleData;

    // Where the solved positions of the path puzzles are kept.
    static constexpr const char* kStarPathResource = "Levels/PrologueStarPath/starPath1";

    void Start() override;

    void SelectLogoAccordingToPlatform();
    void Init_Level();
    void DeleteFirstPart();
    void Init_SubStage_Begining();
    void Init_SubStage_ManIC();
    void ManIC_Action();
    void ManICCinematic_Done();
    void Delete_SubStage_ManIC();
    void Init_SubStage_DiskIC();
    void DiskMechinc_End();
    void Start_StarMechanic();
    void Delete_SubStage_DiskIC();
    void Init_SubStage_StarFollowPathMechanic();
    void Delete_SubStage_StarFollowPathMechanic();
    void Star_BeginNewPath();
    void Star_OneSubPathDone();
    void Star_AllSubPathsDone();
    void CheckDragIC();
    void Star_ContinueToPath();
    void SetManParameters();
    void Set_TransitionFadeOut();
    void Transition_DoNotFollowCamera();
    void PrologueDone();
    void Music_FadeOut_StageMusic();
    void Music_FadeIn_StageMusic();
    void LoadPuzzlePositions();
    void SavePuzzlePositions();

    // The seat of a piece at grid x, y on a board of `width` × `height`; none when it falls off the board.
    static std::optional<int> SeatIndex(int x, int y, int width, int height);

private:
    void checkReleased(const std::string& pieceName);
    void checkDrag(InteractableController* ic);
    void setFadeId(const char* id);
    void allowInteraction(bool blackBackground, float wait = 0);
    void allowInteractionKeepingLook();
    void startCinematic(engine::CinematicDirector* director);
    void rampBlanco(float from, float to, float time);
    void checkPieceSeats();
    bool belongsToCurrentPuzzle(const engine::Transform& piece) const;
};
