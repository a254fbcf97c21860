#include "puzzles/DDRPuzzleManager.h"

#include "audio/FMODSoundManager.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/services/Resources.h"
#include "puzzles/ChartNoteController.h"
#include "puzzles/InstrumentPlayerController.h"

#include <set>

namespace {

void playOneShot(const std::string& path) {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(path, engine::Vector3());
}

// Accepts null, so callers can pass the result of a component lookup unchecked.
void setTrigger(engine::Animator* a, const std::string& name) {
    if (a) a->SetTrigger(name);
}

} // namespace

void DDRPuzzleManager::Start() {
    setTrigger(bar.get(), "Appear");
}

void DDRPuzzleManager::FillDDRBarChart() {
    engine::Log& log = engine().log();
    // Emptied first, so an instrument removed from icons does not keep its old template.
    charIconDictionary.clear();
    std::set<DDRInstrument> seen;
    for (const ChartIconPairment& entry : icons) {
        // The last entry of an instrument wins, as its offset does.
        if (!seen.insert(entry.instrumentEnum).second)
            log.warn("DDRPuzzleManager on " + name() + ": instrument " +
                     std::string(ToText(entry.instrumentEnum)) +
                     " is listed more than once in icons; the last entry is used");
        charIconDictionary[entry.instrumentEnum] = entry.chartInstrumentIcon;
    }
    // The dictionary must be complete by now, as SetUpChart takes its templates from it. Progress
    // then returns to the first note of the new chart.
    SetUpChart();
    currentExpectedNote = 0;
}

void DDRPuzzleManager::SetUpChart() {
    engine::Log& log = engine().log();
    // A chart built again replaces its icons and circles rather than piling new ones on the old.
    if (instantiatedNotes)
        for (const ExpectedNotePairment& e : *instantiatedNotes)
            if (ChartNoteController* c = e.noteController.get()) world().Destroy(&c->gameObject());
    // Circles are not recorded in the note list, so a rebuild clears every child of their parent.
    // The first build skips this and leaves existing children in place.
    if (instantiatedNotes && circlesTransform)
        for (engine::Transform* t : circlesTransform->transform().children())
            world().Destroy(&t->gameObject());
    // From here on the chart counts as built, even with no notes in it; OnNotePlayed and
    // forEachNote test for this.
    instantiatedNotes.emplace();

    for (size_t i = 0; i < chartNotes.size(); ++i) {
        const ChartNote& note = chartNotes[i];
        const std::string which = "DDRPuzzleManager on " + name() + ": note " + std::to_string(i) + " (" +
                                  std::string(ToText(note.instrument)) + ")";
        const engine::Vector3 at = GetNotePosition(note.normalizedTime, note.instrument);
        ChartNoteController* controller = nullptr;

        auto icon = charIconDictionary.find(note.instrument);
        engine::SceneObject* iconTemplate = icon == charIconDictionary.end() ? nullptr : icon->second.get();
        if (!iconTemplate) {
            // The note still counts: the bar stays playable, it only lacks its picture.
            log.warn(which + " has no icon template in icons");
        } else if (engine::SceneObject* clone =
                       engine().Instantiate(*iconTemplate, chart ? &chart->transform() : nullptr)) {
            // The clone is switched on explicitly, so a template may be kept inactive.
            clone->SetActive(true);
            clone->transform().setPosition(at);
            controller = clone->GetComponent<ChartNoteController>();
            if (!controller) log.warn(which + ": its icon carries no ChartNoteController");
        }

        const std::string circlePath = kCirclePath + std::string(ToText(note.instrument));
        // Checked before instantiating, so an instrument without a circle gives a warning that
        // names the path and the note keeps its icon.
        if (!engine().resources().exists(circlePath)) {
            log.warn(which + " has no circle template at " + circlePath);
        } else if (engine::SceneObject* circle = engine().Instantiate(
                       circlePath, circlesTransform ? &circlesTransform->transform() : nullptr)) {
            circle->transform().setPosition(at);
        }

        if (controller) {
            controller->sfxNote = note.sfxNote;
            controller->instrumentOwner = note.instrument;
        }
        // Added even when controller is null. Skipping the entry would shift the later notes, and
        // OnNotePlayed would then pair them with the wrong chartNotes entry.
        instantiatedNotes->emplace_back(note.instrument, controller);
    }
}

// World position on the bar. With the ends at x -4 and 4, a normalizedTime of 0.25 gives -2, and
// an x offset of 0.5 moves it to -1.5. Height and depth come from the chart object; a missing end
// marker counts as x 0.
engine::Vector3 DDRPuzzleManager::GetNotePosition(float normalizedTime, DDRInstrument instrumentEnum) const {
    const engine::Vector2 offset = GetInstrumentIconOffset(instrumentEnum);
    const float begin = chartBegin ? chartBegin->transform().position().x : 0;
    const float end = chartEnd ? chartEnd->transform().position().x : 0;
    const engine::Vector3 base = chart ? chart->transform().position() : engine::Vector3();
    return {engine::Mathf::Lerp(begin, end, normalizedTime) + offset.x, base.y + offset.y, base.z};
}

engine::Vector2 DDRPuzzleManager::GetInstrumentIconOffset(DDRInstrument instrument) const {
    engine::Vector2 offset{};
    // No early exit: the last matching entry wins, in line with the template chosen in
    // FillDDRBarChart. An unlisted instrument gets a zero offset.
    for (const ChartIconPairment& entry : icons)
        if (entry.instrumentEnum == instrument) offset = entry.offset;
    return offset;
}

engine::Vector3 DDRPuzzleManager::GetStarPostion() const {
    return starPosition ? starPosition->transform().position() : engine::Vector3();
}

void DDRPuzzleManager::ActivateBarChart() {
    gameObject().SetActive(true);
    // The chart may be a different object from this one, with an active flag of its own.
    if (engine::SceneObject* c = chart.get(); c && !c->activeSelf()) c->SetActive(true);
}

void DDRPuzzleManager::triggerCircles(const std::string& trigger) {
    engine::SceneObject* circles = circlesTransform.get();
    // Nothing is sent while the circles are hidden, whether by their own flag or by a parent's.
    if (!circles || !circles->activeInHierarchy()) return;
    for (engine::Transform* t : circles->transform().children())
        setTrigger(t->gameObject().GetComponent<engine::Animator>(), trigger);
}

// Runs one ChartNoteController method on each icon; notes without an icon are passed over, and
// before the chart is built nothing happens.
void DDRPuzzleManager::forEachNote(void (ChartNoteController::*step)()) {
    if (!instantiatedNotes) return;
    for (const ExpectedNotePairment& e : *instantiatedNotes)
        if (ChartNoteController* c = e.noteController.get()) (c->*step)();
}

void DDRPuzzleManager::ActivateBarLine() {
    setTrigger(bar.get(), "Shine");
    triggerCircles("Shine");
}

void DDRPuzzleManager::DeactivateBarLine() {
    setTrigger(bar.get(), "UnShine");
    if (isObfuscated) forEachNote(&ChartNoteController::DeactivatedFromGrey);
    triggerCircles("UnShine");
}

// The number is a child position under circlesTransform, not a note index: a note without a circle
// template leaves no gap. Numbers out of range are ignored.
void DDRPuzzleManager::TriggerColorCircle(int circle_id) {
    engine::SceneObject* circles = circlesTransform.get();
    if (!circles || circle_id < 0 || circle_id >= circles->transform().childCount()) return;
    setTrigger(circles->transform().GetChild(circle_id)->gameObject().GetComponent<engine::Animator>(),
               "ShowNote");
}

// Judges one press. Presses that cannot be judged (no instrument, no chart, no note left) are
// dropped without changing progress; otherwise the press either restarts the bar or advances it by
// one note.
void DDRPuzzleManager::OnNotePlayed(InteractableController* ic) {
    engine::Log& log = engine().log();
    if (!ic) return;
    InstrumentPlayerController* player = ic->GetComponent<InstrumentPlayerController>();
    if (!player) {
        log.info("DDRPuzzleManager on " + name() + ": " + ic->name() +
                 " plays no instrument; the press is ignored");
        return;
    }
    if (!instantiatedNotes) {
        log.info("DDRPuzzleManager on " + name() + ": the chart is not built; the press is ignored");
        return;
    }
    const int count = static_cast<int>(instantiatedNotes->size());
    // After the last note the index equals count, so further presses end here until something sets
    // it back to 0.
    if (currentExpectedNote < 0 || currentExpectedNote >= count) {
        log.info("DDRPuzzleManager on " + name() + ": no note left to play (" + std::to_string(count) +
                 " notes); the press is ignored");
        return;
    }
    const ExpectedNotePairment& expected = (*instantiatedNotes)[static_cast<size_t>(currentExpectedNote)];
    // Only the instrument is compared, not the timing. With two notes played, a wrong third press
    // sets progress back to 0 by either route below.
    if (player->instrument != expected.instrumentEnum) {
        setTrigger(ic->Anim(), "Incorrect");
        playOneShot(failSound);
        if (isObfuscated)
            ShowBarMomentanely();
        else
            ResetBar();
        return;
    }
    ChartNoteController* note = expected.noteController.get();
    // Called before the index moves on, and the icon picks black or grey by its own flag.
    if (note) note->SetSuccesState();
    setTrigger(ic->Anim(), "Correct");
    setTrigger(starAnim.get(), "Correct");
    player->AnimateMusician("Whistle");
    // The icon has the note's sound; without an icon the chart's own note still sounds.
    playOneShot(note ? note->sfxNote : chartNotes[static_cast<size_t>(currentExpectedNote)].sfxNote);
    // Advanced before the finishing steps, so a listener of onBarFinished that resets the bar is
    // not undone by a later increment. In a bar of 4 notes, the press at index 3 makes it 4 and
    // finishes the bar.
    ++currentExpectedNote;
    if (currentExpectedNote == count) {
        DeactivateBarLine();
        onBarFinished.Invoke();
    }
}

// Resets the icons before currentExpectedNote and leaves the rest, which have not been played in
// this attempt. The index is cleared last because it bounds the loop.
void DDRPuzzleManager::ResetBar() {
    if (instantiatedNotes)
        for (int i = 0; i < currentExpectedNote && i < static_cast<int>(instantiatedNotes->size()); ++i)
            if (ChartNoteController* c = (*instantiatedNotes)[static_cast<size_t>(i)].noteController.get())
                c->Reset();
    currentExpectedNote = 0;
}

void DDRPuzzleManager::ShowBarMomentanely() {
    currentExpectedNote = 0;
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
    forEachNote(&ChartNoteController::Reset);
    Invoke("ReturnObfuscation", failObfuscationRevealTime);
}

void DDRPuzzleManager::ReturnObfuscation() {
    // Icons are hidden before input returns, so the player cannot press while the notes are still
    // revealed.
    forEachNote(&ChartNoteController::Obfuscate);
    if (InputController* input = InputController::Instance.get()) input->AllowInteraction();
}

void DDRPuzzleManager::ObfuscatePuzzle() {
    if (shouldObfuscate)
        ObfuscasteBar();
    else
        ResetBar();
    isObfuscated = true;
}

// Hides every icon, played or not, and marks each as completed, so the next right presses show
// grey.
void DDRPuzzleManager::ObfuscasteBar() {
    forEachNote(&ChartNoteController::Obfuscate);
    currentExpectedNote = 0;
}

// The names here are plain strings, independent of the C++ members: data that uses them keeps
// working after a member is renamed only if the string stays the same.
VELUN_REGISTER_TYPE(DDRPuzzleManager, engine::Component) {
    type.field("chartBegin", &DDRPuzzleManager::chartBegin)
        .field("chartEnd", &DDRPuzzleManager::chartEnd)
        .field("circlesTransform", &DDRPuzzleManager::circlesTransform)
        .field("chart", &DDRPuzzleManager::chart)
        .field("icons", &DDRPuzzleManager::icons)
        .field("chartNotes", &DDRPuzzleManager::chartNotes)
        .field("onBarFinished", &DDRPuzzleManager::onBarFinished)
        .field("failSound", &DDRPuzzleManager::failSound)
        .field("shouldObfuscate", &DDRPuzzleManager::shouldObfuscate)
        .field("starPosition", &DDRPuzzleManager::starPosition)
        .field("starAnim", &DDRPuzzleManager::starAnim)
        .field("failObfuscationRevealTime", &DDRPuzzleManager::failObfuscationRevealTime)
        .field("bar", &DDRPuzzleManager::bar)
        .op("FillDDRBarChart", &DDRPuzzleManager::FillDDRBarChart)
        .op("ActivateBarChart", &DDRPuzzleManager::ActivateBarChart)
        .op("ActivateBarLine", &DDRPuzzleManager::ActivateBarLine)
        .op("DeactivateBarLine", &DDRPuzzleManager::DeactivateBarLine)
        .op("ObfuscatePuzzle", &DDRPuzzleManager::ObfuscatePuzzle)
        .op("ResetBar", &DDRPuzzleManager::ResetBar)
        .op("ShowBarMomentanely", &DDRPuzzleManager::ShowBarMomentanely)
        .op("ReturnObfuscation", &DDRPuzzleManager::ReturnObfuscation)
        .op("ObfuscasteBar", &DDRPuzzleManager::ObfuscasteBar)
        .op("TriggerColorCircle", &DDRPuzzleManager::TriggerColorCircle);
}
