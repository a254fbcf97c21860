/*
 * Keeps one slot number per disk and decides when they agree. Awake lists the children and empties
 * the slots, each disk's Start fills in its own through RecordSlot, and a release leads to
 * CheckPuzzleState, which only raises `win`. A disk that then settles in its slot calls
 * PuzzleCompleted, which joins the disks under disk 0 and starts Rotate to turn them home. `slot`
 * is indexed by a disk's id and `isDisk` by child position, so a disk's id has to be its child
 * index.
 */
#include "puzzles/DiskPuzzleController.h"

#include "audio/FMODSoundManager.h"
#include "core/EventManager.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "puzzles/IC_Rotate_DiskPiece.h"

engine::Ref<DiskPuzzleController> DiskPuzzleController::Instance;

void DiskPuzzleController::Awake() {
    Instance = this;
    Init_Disks();
}

void DiskPuzzleController::OnDestroy() {
    // Another puzzle may have taken over Instance by now, so only the current holder clears it.
    if (Instance.get() == this) Instance = nullptr;
}

void DiskPuzzleController::Init_Disks() {
    disks.clear();
    isDisk.clear();
    for (engine::Transform* child : transform().children()) {
        disks.emplace_back(&child->gameObject());
        IC_Rotate_DiskPiece* piece = child->gameObject().GetComponent<IC_Rotate_DiskPiece>();
        isDisk.push_back(piece != nullptr);
        if (!piece)
            engine().log().warn("DiskPuzzleController on " + name() + ": child " +
                                child->gameObject().name() +
                                " is not a disk; the puzzle is solved without it");
    }
    // -1 stands for a disk that has not reported yet. Disks report slots from 0 up, so the puzzle
    // cannot be won while one is missing.
    slot.assign(disks.size(), -1);
    const int count = static_cast<int>(disks.size());
    for (int k = 0; k < count; ++k) {
        if (!isDisk[static_cast<size_t>(k)]) continue;
        IC_Rotate_DiskPiece* piece = disks[static_cast<size_t>(k)]->GetComponent<IC_Rotate_DiskPiece>();
        if (!validId(piece->id))
            engine().log().warn("DiskPuzzleController on " + name() + ": disk " + piece->name() + " has id " +
                                std::to_string(piece->id) + ", outside 0.." + std::to_string(count - 1) +
                                "; its slot is not counted");
    }
}

void DiskPuzzleController::RecordSlot(int currentSlot, int id, const std::string& diskName) {
    if (!validId(id)) {
        engine().log().warn("DiskPuzzleController on " + name() + ": disk " + diskName + " has id " +
                            std::to_string(id) + ", outside 0.." +
                            std::to_string(static_cast<int>(slot.size()) - 1) + "; its slot is not counted");
        return;
    }
    slot[static_cast<size_t>(id)] = currentSlot;
}

engine::Transform* DiskPuzzleController::disk(int k) const {
    if (k < 0 || k >= static_cast<int>(disks.size())) return nullptr;
    engine::SceneObject* o = disks[static_cast<size_t>(k)].get();
    return o ? &o->transform() : nullptr;
}

// Stores the slot and compares it with every other disk's: with slots {2, 2, 5}, disk 2 reporting
// 2 makes them agree, while a report of 4 stops at the first 2. Nothing turns yet; the disk's
// Inertia acts on `win` once it has settled.
void DiskPuzzleController::CheckPuzzleState(int currentSlot, int id) {
    if (!validId(id)) return;
    slot[static_cast<size_t>(id)] = currentSlot;
    for (size_t k = 0; k < slot.size(); ++k)
        if (isDisk[k] && slot[k] != currentSlot) return;
    win = true;
    if (InputController* input = InputController::Instance.get()) input->DisableInteraction();
}

void DiskPuzzleController::SFX_Win() {
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound) return;
    for (const char* parameter : {"Gira", "Círculo 1", "Círculo 3", "Círculo 2"})
        sound->LerpParameter(music_mundoBlanco, parameter, 0, 100, 1, 0, false, false);
}

float DiskPuzzleController::FirstDiskAngle() const {
    engine::Transform* first = disk(0);
    if (!first) return 0;
    const float own = transform().eulerAngles().z;
    // Repeat folds the difference into one turn: a first disk at 10 degrees in a puzzle turned to
    // 350 gives -340, which becomes 20.
    return engine::Mathf::Repeat(first->eulerAngles().z - own, 360);
}

void DiskPuzzleController::PuzzleCompleted() {
    // Several disks may snap in the frame the puzzle is solved; the sequence runs once.
    if (completed) return;
    completed = true;
    if (InputController* input = InputController::Instance.get(); input && input->allowInteraction)
        input->DisableInteraction();
    SFX_Win();

    engine::Transform* first = disk(0);
    const int count = static_cast<int>(disks.size());
    // Removing the piece components ends the disks' own turning and easing, which would work
    // against the shared turn. `disk(k + 1)` is null past the last child, so the last pass only
    // removes.
    for (int k = 0; k < count; ++k) {
        if (engine::Transform* t = disk(k))
            if (IC_Rotate_DiskPiece* piece = t->gameObject().GetComponent<IC_Rotate_DiskPiece>())
                world().Destroy(piece);
        engine::Transform* next = disk(k + 1);
        if (first && next) {
            next->SetParent(first, true);
            engine::Vector3 p = next->localPosition();
            next->setLocalPosition({p.x, p.y, 0});
        }
    }

    // A longer way home gets a higher top speed and an earlier braking point. The ranges overlap
    // and the first match wins: 180 gives 13 and 20, 100 gives 12 and 18, and 285 falls through to
    // the third pair. Nearer to zero, such as 40, both fields keep the values they had.
    const float z = FirstDiskAngle();
    if (130 < z && z < 230) {
        rotationVelocity = 13;
        offsetReduceVelocity = 20;
    } else if (70 < z && z < 280) {
        rotationVelocity = 12;
        offsetReduceVelocity = 18;
    } else if (80 < z && z < 290) {
        rotationVelocity = 10;
        offsetReduceVelocity = 15;
    }
    turning = StartCoroutine(Rotate());
}

engine::Routine DiskPuzzleController::Rotate() {
    // The field holds the top speed on entry and the current speed from here on, so
    // PuzzleCompleted has to set it before it starts this routine.
    const float goal = rotationVelocity;
    rotationVelocity = 0.01f;
    for (;;) {
        engine::Transform* first = disk(0);
        // Measured from the puzzle's own rotation, the angle it turns towards, so a turned puzzle stops too.
        const float z = FirstDiskAngle();
        // The angle wraps, so the goal is tested from both sides: with an offset of 0.05, both
        // 0.03 and 359.97 end the turn.
        if (!first || z < offset || z > 360 - offset) {
            if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
                sound->PlayOneShot(sfx_diskStop, engine::Vector3());
            EventManager::TriggerEvent("DiskPC");
            co_await engine::NextFrame{};
            co_return;
        }
        const float dt = engine().time().deltaTime();
        // Near the goal the speed sinks towards 0.01, elsewhere it climbs towards `goal`. With a
        // goal of 13 and a frame of 0.02 s, the first step lifts it from 0.01 to about 0.11. The
        // floor above zero keeps the disks moving until they arrive.
        if (z <= offsetReduceVelocity || z >= 360 - offsetReduceVelocity)
            rotationVelocity = engine::Mathf::Lerp(rotationVelocity, 0.01f, dt * 0.5f);
        else
            rotationVelocity = engine::Mathf::Lerp(rotationVelocity, goal, dt * 0.4f);
        first->setRotation(engine::Quaternion::RotateTowards(first->rotation(), transform().rotation(),
                                                             rotationVelocity * dt));
        co_await engine::WaitForEndOfFrame{};
    }
}

VELUN_REGISTER_TYPE(DiskPuzzleController, engine::Component) {
    type.field("win", &DiskPuzzleController::win)
        .field("music_mundoBlanco", &DiskPuzzleController::music_mundoBlanco)
        .field("sfx_diskStop", &DiskPuzzleController::sfx_diskStop)
        .op("PuzzleCompleted", &DiskPuzzleController::PuzzleCompleted)
        .op("SFX_Win", &DiskPuzzleController::SFX_Win);
}
