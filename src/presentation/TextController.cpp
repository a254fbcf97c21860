/*
 * Takes a text through its life with two coroutines that work on one alpha value: a fade-in, which
 * enables the collider part of the way, and a fade-out started by a touch. Awake caches the mesh,
 * collider and colour and sets the starting visibility; Start applies the font and the translation
 * and prepares the fade-in that TriggerAppearTextAnimation launches. textColor is the working copy
 * that writeColor pushes to the mesh. A touch clears canInteract, which also ends the fade-in
 * loops.
 */
#include "presentation/TextController.h"

#include "audio/FMODSoundManager.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/StageBaseController.h"
#include "input/InputController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Layers.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/World.h"
#include "presentation/TextTranslatorController.h"

// The mask keeps the shift between 0 and 31: index 8 gives 256, and -1 becomes 31.
int TextController::SortingBit(int layerIndex) {
    unsigned shift = static_cast<unsigned>(layerIndex) & 31u;
    return static_cast<int>(1u << shift);
}

void TextController::Awake() {
    InteractableController::Awake();
    layer = SortingBit(engine().layers().find(layer_name));
    textMesh = GetComponent<engine::TextMesh>();
    if (engine::TextMesh* t = textMesh.get()) t->sortingOrder = layer;
    coll = GetComponent<engine::Collider2D>();
    // Off until the text can be seen: enabled again just below when the text starts visible,
    // otherwise by the fade-in.
    if (engine::Collider2D* c = coll.get()) c->setEnabled(false);
    if (engine::TextMesh* t = textMesh.get()) textColor = t->color;
    if (beginWithOpacity)
        textColor.a = 0;
    else if (engine::Collider2D* c = coll.get())
        c->setEnabled(true);
    writeColor();
}

void TextController::Start() {
    GetFont();
    engine::TextMesh* t = textMesh.get();
    if (t) {
        // Without a translator the authored text stays: a scene without the long-lived managers still reads.
        if (TextTranslatorController* tr = TextTranslatorController::Instance.get())
            t->text = tr->GetText(id_text).value_or(std::string());
        else
            engine().log().warn("text: no translator for \"" + id_text + "\"");
    }
    // A stage may have asked for the fade-in before this start step; that routine is the text's one.
    if (!appearTextRoutine.valid()) appearTextRoutine = AppearTextAnimation();
    // Taken after GetFont so that the pulse is built on the size that includes the language's
    // increase.
    if (t) originalFontSize = static_cast<int>(t->fontSize);
}

void TextController::Update() {
    PingPong_Size();
}

void TextController::writeColor() {
    if (engine::TextMesh* t = textMesh.get()) t->color = textColor;
}

// Gives 0 without a mesh, which is why the fade-in loops also test textMesh: 0 stays below their
// limits and they would not end.
float TextController::alpha() const {
    engine::TextMesh* t = textMesh.get();
    return t ? t->color.a : 0.0f;
}

void TextController::setInteraction(bool allow) const {
    InputController* ic = InputController::Instance.get();
    if (!ic) return;
    if (allow)
        ic->AllowInteraction();
    else
        ic->DisableInteraction();
}

// The event name is the object's name followed directly by the key, so an object named Intro and
// the key txtAppDone give IntrotxtAppDone. Renaming the object changes the name listeners must
// use.
void TextController::raise(std::string_view key) const {
    std::string eventName = gameObject().name();
    eventName.append(key);
    EventManager::TriggerEvent(eventName);
}

void TextController::GetFont() {
    TextTranslatorController* tr = TextTranslatorController::Instance.get();
    engine::TextMesh* t = textMesh.get();
    if (!tr || !t) return;
    const std::string& lang = tr->currentLang;
    const std::string* font = nullptr;
    float increase = 0;
    if (lang == "CH" || lang == "CHT") {
        font = &tr->font_ch;
        increase = 20;
    } else if (lang == "JP") {
        font = &tr->font_jp;
        increase = 10;
    } else if (lang == "KO") {
        font = &tr->font_ko;
        increase = 25;
    } else if (lang == "RUSS") {
        font = &tr->font_russ;
        increase = 10;
    }
    if (!font) return;
    t->language = *font;
    // Added to the current size, so the method is meant to run once per text: in Japanese 40
    // becomes 50, and a second call would make it 60. Languages without a branch above keep the
    // authored font and size.
    t->fontSize += increase;
}

void TextController::TriggerAppearTextAnimation() {
    if (!appearTextRoutine.valid()) appearTextRoutine = AppearTextAnimation();
    StartCoroutine(appearTextRoutine);
}

void TextController::TriggerDisappearText() {
    // The fade-in must stop first, or both routines would write the alpha, one raising what the
    // other lowers.
    if (appearTextRoutine.valid()) StopCoroutine(appearTextRoutine);
    StartCoroutine(DisappearTextAnimation());
}

// Fades in two stages split at alpha 0.4, where the collider comes on and the done event is
// raised, so listeners hear it well before the text is opaque. At the default vel the first stage
// takes about 80 steps and the second about 120.
engine::Routine TextController::AppearTextAnimation() {
    if (disappearCursor) setInteraction(false);
    animFontSize = true;
    while (textMesh && alpha() < 0.4f && canInteract) {
        textColor.a = std::min(alpha() + vel, 1.0f);
        writeColor();
        co_await engine::WaitForSeconds{0.01f};
    }
    if (canInteract) {
        if (engine::Collider2D* c = coll.get()) c->setEnabled(true);
        if (isEventKey_TxtAppearDone) raise(ToText(EventKey_TextController::txtAppDone));
        StageBaseController* stage = StageBaseController::Instance.get();
        // Interaction is not handed back while the stage's win flag is set; the fade-out keeps the
        // same rule.
        if (disappearCursor && !(stage && stage->win)) setInteraction(true);
    }
    while (textMesh && alpha() < 1.0f && canInteract) {
        textColor.a = std::min(alpha() + vel, 1.0f);
        writeColor();
        co_await engine::WaitForSeconds{0.01f};
    }
    co_await engine::NextFrame{};
}

// Starts from the alpha the mesh has now, so at the default vel_dis a touch at 0.4 fades in about
// 80 steps and one at full alpha in about 200. The size pulse is switched off only after the text
// has vanished.
engine::Routine TextController::DisappearTextAnimation() {
    if (disappearCursor) setInteraction(false);
    while (textMesh && alpha() > 0.0f) {
        textColor.a = std::max(alpha() - vel_dis, 0.0f);
        writeColor();
        co_await engine::WaitForSeconds{0.01f};
    }
    StageBaseController* stage = StageBaseController::Instance.get();
    if (disappearCursor && !(stage && stage->win)) setInteraction(true);
    if (isEventKey_TxtDissappearDone) raise(ToText(EventKey_TextController::txtDisappDone));
    animFontSize = false;
    co_await engine::NextFrame{};
}

void TextController::Input_Down(engine::Vector3) {
    if (Interacting() || !canInteract) return;
    // Cleared before anything else so that further touches return at the check above and a running
    // fade-in has no reason to continue.
    canInteract = false;
    if (engine::Collider2D* c = coll.get()) world().Destroy(c);
    coll = {};
    if (!sfx_clicked.empty())
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->PlayOneShot(sfx_clicked, engine::Vector3{});
    if (engine::Animator* a = Anim(); a && !a->GetBool(InteractionParameter()))
        a->SetBool(InteractionParameter(), true);
    if (isEventKey_Begin) raise(ToText(EventKey_IC::Begin));
    TriggerDisappearText();
}

// Sets the alpha for the present moment only, rising from 0 to 1 in one second and falling back in
// the next, so a caller has to repeat it to see the text blink.
void TextController::PingPong() {
    textColor.a = engine::Mathf::PingPong(static_cast<float>(engine().time().time()), 1.0f);
    writeColor();
}

// doAnimFontSize is the setting and animFontSize the state that the fades switch; both must hold.
// The pulse runs from 0 to 6 and back, 1.2 seconds each way, in whole steps, so a base of 40 moves
// between 40 and 46.
void TextController::PingPong_Size() {
    if (!animFontSize || !doAnimFontSize) return;
    engine::TextMesh* t = textMesh.get();
    if (!t) return;
    float pulse = engine::Mathf::PingPong(static_cast<float>(engine().time().time()) * 5.0f, 6.0f);
    t->fontSize = static_cast<float>(originalFontSize + static_cast<int>(pulse));
}

VELUN_REGISTER_TYPE(TextController, InteractableController) {
    type.field("isEventKey_TxtAppearDone", &TextController::isEventKey_TxtAppearDone)
        .field("isEventKey_TxtDissappearDone", &TextController::isEventKey_TxtDissappearDone)
        .field("id_text", &TextController::id_text)
        .field("disappearCursor", &TextController::disappearCursor)
        .field("vel", &TextController::vel)
        .field("beginWithOpacity", &TextController::beginWithOpacity)
        .field("vel_dis", &TextController::vel_dis)
        .field("doAnimFontSize", &TextController::doAnimFontSize)
        .field("layer_name", &TextController::layer_name)
        .field("sfx_clicked", &TextController::sfx_clicked)
        .op("TriggerAppearTextAnimation", &TextController::TriggerAppearTextAnimation)
        .op("TriggerDisappearText", &TextController::TriggerDisappearText)
        .op("PingPong", &TextController::PingPong)
        .op("PingPong_Size", &TextController::PingPong_Size);
}
