#pragma once
// A bare stage that hosts a puzzle on its own, for trying a puzzle out and for its playthroughs: it starts
// a piece of music, allows interaction, and leads through its bar charts (each played open, then hidden,
// from memory), passing the instrument presses to the chart being played. It raises `finishedEvent` when
// the last chart is done or when a disk puzzle reports "DiskPC", and clicks `sfx_diskTurn` as a disk turns
// into another slot.
#include "core/StageBaseController.h"
#include "platform/scene/Ref.h"

#include <map>
#include <string>
#include <vector>

class DDRPuzzleManager;

class SC_PuzzlePractice : public StageBaseController {
public:
    std::string music;
    std::vector<engine::Ref<DDRPuzzleManager>> charts;
    float pauseBetweenRounds = 1.2f;
    std::string finishedEvent = "PracticeDone";
    std::string sfx_diskTurn;
    // The round being played: chart round / 2, open on even rounds and hidden on odd ones.
    int round = -1;

    void Start() override;
    void Click_DoAction(InteractableController* ic_object) override;
    void Rotate_DoAction(IC_Rotate* ic_object) override;

    void NextRound();
    void OnBarFinished();
    void Finish();

    DDRPuzzleManager* CurrentChart() const;

private:
    bool finished = false;
    std::map<const IC_Rotate*, int> diskSlots; // the slot each disk was last seen in
};
