/*
 * Runs the charts as a sequence of rounds, two to a chart. Start hides the charts, listens for
 * their finished bars and opens round 0; a finished bar blocks presses and, after a pause,
 * NextRound moves on until no chart is left and Finish raises the event. A disk puzzle gets to
 * Finish through "DiskPC" instead, without any round.
 */
#include "puzzles/SC_PuzzlePractice.h"

#include "audio/FMODSoundManager.h"
#include "core/EventManager.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "puzzles/DDRPuzzleManager.h"
#include "puzzles/IC_Rotate_DiskPiece.h"

void SC_PuzzlePractice::Start() {
    StageBaseController::Start();
    if (!music.empty())
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->PlayEvent(music, nullptr, false);
    EventManager::StartListening("DiskPC", EventListener::Bind(this, &SC_PuzzlePractice::Finish));
    // The charts' listeners hold this reference and ask it again at each call, so a stage that is
    // gone is not called.
    engine::Ref<SC_PuzzlePractice> self(this);
    for (const auto& ref : charts)
        if (DDRPuzzleManager* chart = ref.get()) {
            chart->gameObject().SetActive(false);
            chart->onBarFinished.AddListener([self] {
                if (SC_PuzzlePractice* s = self.get()) s->OnBarFinished();
            });
        }
    // Without charts NextRound would finish the stage at once, before a disk puzzle could be
    // played.
    if (!charts.empty()) NextRound();
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(true);
}

DDRPuzzleManager* SC_PuzzlePractice::CurrentChart() const {
    // -1 needs its own test: in C++ -1 / 2 is 0, which would pick the first chart.
    if (round < 0 || round / 2 >= static_cast<int>(charts.size())) return nullptr;
    return charts[static_cast<size_t>(round / 2)].get();
}

void SC_PuzzlePractice::NextRound() {
    DDRPuzzleManager* before = CurrentChart();
    ++round;
    DDRPuzzleManager* chart = CurrentChart();
    // With two charts, rounds 0 and 1 play the first, 2 and 3 the second, and 4 finds none. A
    // chart stays visible between its own two rounds.
    if (before && before != chart) before->gameObject().SetActive(false);
    if (!chart) {
        Finish();
        return;
    }
    if (round % 2 == 0) {
        chart->ActivateBarChart();
        chart->FillDDRBarChart();
    } else {
        chart->ObfuscatePuzzle();
    }
    chart->ActivateBarLine();
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction(true);
}

void SC_PuzzlePractice::Click_DoAction(InteractableController* ic) {
    if (DDRPuzzleManager* chart = CurrentChart()) chart->OnNotePlayed(ic);
}

void SC_PuzzlePractice::Rotate_DoAction(IC_Rotate* ic) {
    auto* disk = dynamic_cast<IC_Rotate_DiskPiece*>(ic);
    if (!disk) return;
    // The first sight of a disk only notes its slot, so the sound waits for a real change.
    auto [seen, added] = diskSlots.try_emplace(ic, disk->currentSlot);
    if (added || seen->second == disk->currentSlot) return;
    seen->second = disk->currentSlot;
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(sfx_diskTurn, engine::Vector3());
}

void SC_PuzzlePractice::OnBarFinished() {
    // The bar rings out before the next round begins; no presses in between.
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    // NextRound gives interaction back when it opens a round; after the last chart it stays off.
    Invoke("NextRound", pauseBetweenRounds);
}

void SC_PuzzlePractice::Finish() {
    // The last round and "DiskPC" both lead here, and the event must go out only once.
    if (finished) return;
    finished = true;
    engine().log().info("practice finished");
    EventManager::TriggerEvent(finishedEvent);
}

VELUN_REGISTER_TYPE(SC_PuzzlePractice, StageBaseController) {
    type.field("music", &SC_PuzzlePractice::music)
        .field("charts", &SC_PuzzlePractice::charts)
        .field("pauseBetweenRounds", &SC_PuzzlePractice::pauseBetweenRounds)
        .field("finishedEvent", &SC_PuzzlePractice::finishedEvent)
        .field("sfx_diskTurn", &SC_PuzzlePractice::sfx_diskTurn)
        .op("NextRound", &SC_PuzzlePractice::NextRound)
        .op("Finish", &SC_PuzzlePractice::Finish);
}
