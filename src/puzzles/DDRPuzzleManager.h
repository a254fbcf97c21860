#pragma once
// One bar chart of the musical memory game: a row of note icons along a bar, played by pressing the
// instrument figures in the order of the notes. A right note marks its icon and whistles; a wrong one
// sends the player back to the bar's start, or, on a bar that has been hidden, shows it for a moment.
// The hosting stage builds, shows, shines and hides the charts and passes them the presses.
#include "platform/data/EventList.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "puzzles/ChartIconPairment.h"
#include "puzzles/ChartNote.h"
#include "puzzles/DDRInstrument.h"
#include "puzzles/ExpectedNotePairment.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class SceneObject;
} // namespace engine
class InteractableController;

class DDRPuzzleManager : public engine::Component {
public:
    static constexpr const char* kCirclePath = "Prefabs/DanceDanceEnd/Circles/Circle_";

    engine::Ref<engine::SceneObject> chartBegin;
    engine::Ref<engine::SceneObject> chartEnd;
    engine::Ref<engine::SceneObject> circlesTransform;
    engine::Ref<engine::SceneObject> chart;
    std::map<DDRInstrument, engine::Ref<engine::SceneObject>> charIconDictionary;
    std::vector<ChartIconPairment> icons;
    std::vector<ChartNote> chartNotes;
    // Absent until the chart is built.
    std::optional<std::vector<ExpectedNotePairment>> instantiatedNotes;
    engine::EventList onBarFinished;
    int currentExpectedNote = 0;
    std::string failSound;
    bool shouldObfuscate = true;
    bool isObfuscated = false;
    engine::Ref<engine::SceneObject> starPosition;
    engine::Ref<engine::Animator> starAnim;
    float failObfuscationRevealTime = 3;
    engine::Ref<engine::Animator> bar;

    void Start() override;

    void FillDDRBarChart();
    void SetUpChart();
    void ActivateBarChart();
    void ActivateBarLine();
    void DeactivateBarLine();
    void OnNotePlayed(InteractableController* ic);
    void ObfuscatePuzzle();
    void ResetBar();
    void ShowBarMomentanely();
    void ReturnObfuscation();
    void ObfuscasteBar();
    void TriggerColorCircle(int circle_id);

    engine::Vector3 GetNotePosition(float normalizedTime, DDRInstrument instrumentEnum) const;
    engine::Vector2 GetInstrumentIconOffset(DDRInstrument instrument) const;
    engine::Vector3 GetStarPostion() const;

private:
    void triggerCircles(const std::string& name);
    void forEachNote(void (ChartNoteController::*step)());
};
