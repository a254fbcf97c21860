#pragma once
// The floating castle: after its opening the castle floats and the player lights its windows one colour
// group at a time; each solved group opens a crack, and the last one makes the castle explode and carries
// the music on towards the closing stage.
#include "audio/MusicName.h"
#include "core/StageBaseController.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class CinematicDirector;
class SceneObject;
class VirtualCamera;
} // namespace engine

class StageVelunController : public StageBaseController {
public:
    static constexpr int kGroups = 4;
    static constexpr const char* kExplosionName = "EndCM";

    engine::Ref<engine::CinematicDirector> director_begin;
    engine::Ref<engine::CinematicDirector> director_beginCellphone;
    engine::Ref<engine::CinematicDirector> director_castleExplodes;
    engine::Ref<engine::VirtualCamera> cam_level;
    engine::Ref<engine::VirtualCamera> cam_levelCellphone;
    engine::Ref<engine::SceneObject> cam_levelBeforeCellphone;
    engine::Ref<engine::SceneObject> cam_levelEndCellphone;
    engine::Ref<engine::Animator> anim_castlePos;
    std::vector<engine::Ref<engine::SceneObject>> castleCracks;
    engine::Ref<engine::SceneObject> starHolder;
    std::vector<engine::Ref<engine::Animator>> anim_symbols;
    std::vector<engine::Ref<engine::Animator>> anim_symbolFeedback;
    std::vector<engine::Color> color_windows;
    std::vector<engine::Ref<OC_GroupElement>> oc_windows;
    std::vector<int> windowGroupTotal{2, 3, 4, 4};
    std::vector<int> windowGroupCurrent{2, 3, 4, 4};
    int currentMan = 3;
    bool solvingGroup = false;
    int currentGroup = 0;
    int currentSymbol = 0;
    engine::AudioEventPath musicNextScene_fondoJuegoMusical;
    MusicName musicChimes = MusicName::Chimes;
    engine::AudioEventPath sfx_win;
    engine::AudioEventPath sfx_windows;

    void Start() override;

    void Init_SubStage_Begin();
    void Delete_SubStage_Begin();
    void Init_SubStage_WindowsIC();
    void Delete_SubStage_WidowsIC();
    void Click_GroupElementAction(OC_GroupElement* oc_object) override;
    void WindowClicked(OC_GroupElement* oc);
    void ShowSymbol(int i);
    void DisableSymbol(int i);
    void ShowSymbolFeedback(int i);
    void TriggerCastleExplodes();
    void TriggerMusic_NextScene();

    // The bus name the end of the explosion is heard under: its director's object name, which the stage
    // expects to be "EndCM".
    std::string ExplosionEventName() const;

private:
    void validateScene();
    bool validGroup(int g) const { return g >= 0 && g < kGroups; }
    bool everyGroupSolved() const;
    // The last group is solved: interaction off, the castle explodes half a second later.
    void freeTheCastle();
    void putGroupOut(int g);
    void playState(const std::vector<engine::Ref<engine::Animator>>& list, int i, const char* state);
    void playOneShot(const std::string& path);
    void startOrSkipOpening(engine::CinematicDirector* director);
};
