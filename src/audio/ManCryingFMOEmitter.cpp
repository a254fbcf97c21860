/*
 * Plays the crying as a one-shot at the origin and switches on the collider that Awake looked up
 * on the same object. Reset_ManCry comes in two forms, and the one taking a StringFast hands over
 * to the one taking plain text.
 */
#include "audio/ManCryingFMOEmitter.h"

#include "audio/FMODSoundManager.h"
#include "core/StringFast.h"
#include "platform/data/Registry.h"
#include "platform/physics/PolygonCollider2D.h"

VELUN_REGISTER_TYPE(ManCryingFMOEmitter, engine::Component) {
    // The name is overloaded, so the typed member pointer is needed to choose the plain-text form
    // for the registry.
    void (ManCryingFMOEmitter::*reset)(const std::string&) = &ManCryingFMOEmitter::Reset_ManCry;
    type.field("manCryingSFX", &ManCryingFMOEmitter::manCryingSFX)
        .op("PlayManCryingSFX", &ManCryingFMOEmitter::PlayManCryingSFX)
        .op("ActivateCollider", &ManCryingFMOEmitter::ActivateCollider)
        .op("Reset_ManCry", reset);
}

void ManCryingFMOEmitter::Awake() {
    coll = GetComponent<engine::PolygonCollider2D>();
}

void ManCryingFMOEmitter::PlayManCryingSFX() {
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->PlayOneShot(manCryingSFX, engine::Vector3());
}

void ManCryingFMOEmitter::ActivateCollider() {
    // The reference is empty when the object has no polygon collider, or before Awake has run.
    if (engine::PolygonCollider2D* c = coll.get()) c->setEnabled(true);
}

void ManCryingFMOEmitter::Reset_ManCry(const StringFast& parameterName) {
    Reset_ManCry(parameterName.ToString());
}

void ManCryingFMOEmitter::Reset_ManCry(const std::string& parameterName) {
    // The crying is a one-shot and never sits in the manager's table, so this write finds nothing to
    // change; the collider is what matters.
    if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
        sound->SetParameter(manCryingSFX, parameterName, 100);
    // Outside the check above, so the collider comes back on even without a sound manager.
    ActivateCollider();
}
