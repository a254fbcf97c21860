#pragma once
// The stage of the rotation colour puzzle levels: a grid of pieces that turn a quarter turn per tap. Pieces
// whose connector points all meet a neighbour are fully connected; a connected set of them is a closed group
// and takes one colour mixed from its members. The level is won when every piece is fully connected (or,
// in the winning-colour mode, when all but one show the winning colour), then the constellation breaks
// and the closing cinematic ends the scene.
#include "core/StageBaseController.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Animator;
class CinematicDirector;
} // namespace engine
class LightLampFMODSoundEmiter;

class SC_RotationPuzzle : public StageBaseController {
public:
    enum class ColorID : int { None = 0, Blue = 1, Red = 2, Purple = 3, Yellow = 4, Green = 5, Orange = 6 };

    engine::Ref<engine::CinematicDirector> director_starAppears;
    engine::Ref<engine::CinematicDirector> director_winlevelEnds;
    int currentPuzzle = 0;
    std::vector<engine::Ref<OC_GroupElement>> puzzle; // row-major: index = row * width + column
    // When `puzzle` is left empty: the object whose children are the pieces, row-major in child order.
    engine::Ref<engine::SceneObject> board;
    std::vector<engine::Color> colors; // display colour of each ColorID value
    std::vector<engine::Ref<engine::Animator>> anim_puzzlesToBreak;
    bool considerWinningConditions = false;
    ColorID winingColor = ColorID::None;
    int pointLayer = -1; // layer mask of the connector points, set at start
    int height = 0;
    int width = 0;
    std::vector<std::vector<int>> origialColors;
    std::vector<std::vector<int>> currentColors;
    int completedGroups = 0;
    engine::Ref<OC_GroupElement> oc_object;
    std::deque<engine::Ref<OC_GroupElement>> children;
    std::vector<engine::Ref<OC_GroupElement>> save;
    bool groupCompleted = false;
    int currentColor = 0;
    std::vector<std::vector<bool>> visited;
    engine::AudioEventPath pieceTurnSound;
    engine::AudioEventPath blackLightAppearSFX;
    engine::AudioEventPath blackLightDissapearWin;
    engine::AudioEventPath sfx_pieceBreak;
    float lightlampDissapearFadeOutTime = 0;
    engine::Ref<LightLampFMODSoundEmiter> lightlampSoundManager;

    void Start() override;
    void OnDestroy() override;

    void Click_GroupElementAction(OC_GroupElement* oc_object) override;

    void LoadPuzzleColors(int id);
    void InitializeBFS();
    void BFS_DeleteGroup();
    void BFS_LookForNewGroup();
    void UpdateChanges();
    void ChangeColor();
    void CheckPuzzleState();
    void CheckForChanges();
    void Win();
    void BreakPuzzlesConstellation();
    void PlayWinEnd();
    void AllowIput();
    void OnLightLampAppear();
    void OnLightLampDissapear();
    void OnLightLampDissapearCompleted();

    // The running colour of a group search meeting a newly reached piece's colour. Negative colours (cells
    // that keep their authored look) neither change the running colour nor are changed into a colour.
    static int MixColor(int current, int reached);

    // The piece a connector point meets: the group element on (or above) the first collider of the layer
    // mask around the point, or null. The point's own collider is off during the query.
    OC_GroupElement* NeighbourOf(engine::Transform& connector) const;

private:
    // The board cell of a piece, or false when it has none on the loaded board.
    bool cellOf(const OC_GroupElement* piece, int& row, int& column) const;
    // Calls the piece's ChangeColor with a palette entry; a negative or unknown colour leaves it as it is.
    void paint(OC_GroupElement& piece, int colorId) const;
    void resetToStartingColor(OC_GroupElement& piece, int row, int column);
    // The connector children of a piece (child 0, the coloured sprite, is never one) that meet a piece of
    // the board, in child order.
    std::vector<OC_GroupElement*> neighboursOf(OC_GroupElement& piece) const;
    void clearBoard();
    bool boardReady() const { return height > 0 && width > 0; }
};
