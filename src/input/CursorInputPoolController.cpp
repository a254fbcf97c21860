/*
 * Hands out touch markers from a list of clones, reusing the first idle one and growing the list
 * only while it is below its cap. A show call picks a marker, gives it the colour for the current
 * background, moves it to the touch and starts it. That marker is remembered as the current one,
 * so later move, stop and resize calls act on it alone. Idle or busy is read from the marker's own
 * `isActive`, which nothing here writes.
 */
#include "input/CursorInputPoolController.h"

#include "core/StageBaseController.h"
#include "input/CursorController.h"
#include "input/CursorInputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

engine::Ref<CursorInputPoolController> CursorInputPoolController::Instance;

void CursorInputPoolController::Awake() {
    // A pool without the flag still fills its own list; it just cannot be reached through
    // `Instance`.
    if (isItTheChosenOne) Instance = this;
    cursorInputPool.clear();
    for (unsigned int i = 0; i < minAmountToPool; ++i)
        if (!CreateObjectForPool()) break; // a broken template fails the same way every time
}

void CursorInputPoolController::OnDestroy() {
    // Clears the shared reference only if it still points here, so a pool going away does not
    // unhook another that has registered since.
    if (Instance.get() == this) Instance.reset();
}

CursorInputController* CursorInputPoolController::CreateObjectForPool() {
    engine::SceneObject* clone = engine().Instantiate(cursorInputTemplate, &transform());
    if (!clone) return nullptr; // Instantiate has written why
    // Clones wait hidden in the pool; making one visible is left to the marker's own show methods.
    clone->SetActive(false);
    auto* marker = clone->GetComponent<CursorInputController>();
    if (!marker) {
        engine().log().error("CursorInputPoolController: template " + cursorInputTemplate +
                             " has no CursorInputController");
        // Without this, a template lacking the component would leave a useless clone in the scene
        // on every attempt.
        world().Destroy(clone);
        return nullptr;
    }
    cursorInputPool.emplace_back(marker);
    return marker;
}

CursorInputController* CursorInputPoolController::GetPooledObject() {
    for (size_t i = 0; i < cursorInputPool.size(); ++i) {
        CursorInputController* marker = cursorInputPool[i].get();
        if (marker && !marker->isActive) {
            UpdateObjectColor(static_cast<int>(i));
            return marker;
        }
    }
    // Null tells the caller to go without a marker. With the default sizes, the eleventh
    // simultaneous marker is cloned here, and a twenty-first is refused.
    if (cursorInputPool.size() >= maxAmountToPool) return nullptr;
    CursorInputController* marker = CreateObjectForPool();
    // A new marker is appended, so its index is the last one: a pool that has just grown to 11
    // colours entry 10.
    if (marker) UpdateObjectColor(static_cast<int>(cursorInputPool.size()) - 1);
    return marker;
}

void CursorInputPoolController::UpdateObjectColor(int id) {
    if (id < 0 || id >= static_cast<int>(cursorInputPool.size())) return;
    CursorInputController* marker = cursorInputPool[static_cast<size_t>(id)].get();
    if (!marker) return;
    CursorController* cursor = CursorController::Instance.get();
    // With no cursor controller the condition is false and the dark colour is used.
    marker->UpdateColor(cursor && cursor->isBackgroundBlack ? lightColor : darkColor);
}

CursorInputController* CursorInputPoolController::place(engine::Vector3 position) {
    // Stored even when null, so a touch that got no marker cannot move or stop the one left by an
    // earlier touch.
    currentCursorInput = GetPooledObject();
    CursorInputController* marker = currentCursorInput.get();
    // Every marker still fading: this touch simply leaves none.
    if (marker) marker->transform().setPosition(position);
    return marker;
}

void CursorInputPoolController::ShowCursorInput(engine::Vector3 position, bool isInputCorrect) {
    if (CursorInputController* marker = place(position)) marker->Show(isInputCorrect);
}

void CursorInputPoolController::ShowCursorInputWithDot(engine::Vector3 position, bool isInputCorrect) {
    if (CursorInputController* marker = place(position)) marker->ShowWithDot(isInputCorrect);
}

void CursorInputPoolController::UpdateCursorInput(engine::Vector3 position) {
    if (CursorInputController* marker = currentCursorInput.get()) marker->transform().setPosition(position);
}

void CursorInputPoolController::StopCursorInput() {
    if (CursorInputController* marker = currentCursorInput.get()) {
        marker->StopShow();
        // Forgotten once stopped, so later moves leave the fading marker where it is.
        currentCursorInput.reset();
    }
}

void CursorInputPoolController::SetSize() {
    StageBaseController* stage = StageBaseController::Instance.get();
    if (!stage) return;
    // The new size reaches only the marker in use; without a stage both `size` and the marker stay
    // unchanged.
    size = stage->transform().localScale();
    if (CursorInputController* marker = currentCursorInput.get()) marker->transform().setLocalScale(size);
}

VELUN_REGISTER_TYPE(CursorInputPoolController, engine::Component) {
    type.executionOrder(-90);
    type.field("isItTheChosenOne", &CursorInputPoolController::isItTheChosenOne)
        .field("cursorInputTemplate", &CursorInputPoolController::cursorInputTemplate,
               engine::NameKind::Template)
        .field("minAmountToPool", &CursorInputPoolController::minAmountToPool)
        .field("maxAmountToPool", &CursorInputPoolController::maxAmountToPool)
        .field("darkColor", &CursorInputPoolController::darkColor)
        .field("lightColor", &CursorInputPoolController::lightColor)
        .op("StopCursorInput", &CursorInputPoolController::StopCursorInput)
        .op("SetSize", &CursorInputPoolController::SetSize);
}
