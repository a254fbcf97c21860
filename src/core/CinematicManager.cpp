/*
 * Follows running cinematics and announces their ends as named events. StartCinematic adds an
 * entry to followed_, Update advances its counter and moves it to due_ when its time is up, and
 * TriggerEndCinematic ends the newest entry early. After each change showNewest copies the newest
 * entry into the public state, such as currentDirector and counter.
 */
#include "core/CinematicManager.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "input/CameraController.h"
#include "platform/animation/CinematicDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

engine::Ref<CinematicManager> CinematicManager::Instance;

void CinematicManager::Awake() {
    if (!Instance) Instance = this;
}

void CinematicManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

namespace {
bool playable(const engine::CinematicDirector* director) {
    // An object marked for destruction can still be reached through its pointer, so the marks on
    // the director and on its object are tested too.
    return director && !director->destroyPending() && !director->gameObject().destroyPending();
}
} // namespace

void CinematicManager::StartCinematic(engine::CinematicDirector* director) {
    if (!playable(director)) {
        engine().log().warn("StartCinematic: no director");
        return;
    }
    for (const Followed& f : followed_)
        if (f.director.get() == director) {
            // Its end is already on the way; a restart would announce it a second time.
            engine().log().warn("StartCinematic: " + director->name() + " ignored, " + director->name() +
                                " is still playing");
            return;
        }
    Followed f;
    f.director = director;
    // The event name is the director's name with the cmDone text joined on directly; listeners
    // have to register under that same string.
    f.nameEvent = director->name();
    f.nameEvent += ToText(EventKey_CinematicManager::cmDone);
    f.cinematicDuration = static_cast<float>(director->duration()) - kEndTrim;
    followed_.push_back(std::move(f));
    director->Play();
    showNewest();
}

// Works in a scene without a manager by making one. False means the director could not be played;
// true is also returned when StartCinematic ignored one already being followed.
bool CinematicManager::Start(engine::CinematicDirector* director) {
    if (!playable(director)) {
        if (director) director->engine().log().warn("StartCinematic: no director");
        return false;
    }
    CinematicManager* cm = Instance.get();
    if (!cm || cm->destroyPending()) {
        director->engine().log().warn("CinematicManager: the scene has none; one is made to play " +
                                      director->name());
        engine::SceneObject* holder = director->world().CreateObject("CinematicManager");
        cm = holder->AddComponent<CinematicManager>();
        // Set here as well because Awake fills only an empty Instance, and a manager awaiting
        // destruction may still hold it.
        Instance = cm;
    }
    cm->StartCinematic(director);
    return true;
}

void CinematicManager::Update() {
    if (followed_.empty()) return;
    const float dt = engine().time().deltaTime();
    due_.clear();
    // Compacts the list in place, with kept as the next free slot. Of three entries with the
    // second due, the first stays, the third moves to slot 1 and the list is cut to 2.
    size_t kept = 0;
    for (size_t i = 0; i < followed_.size(); ++i) {
        Followed& f = followed_[i];
        // A director that went with its object has nobody left to announce.
        if (!f.director) continue;
        f.counter += dt;
        // The end comes when counter reaches the director's duration less kEndTrim and kEndLead,
        // since cinematicDuration already has the trim taken off.
        if (f.counter >= f.cinematicDuration - kEndLead)
            due_.push_back(std::move(f));
        else if (kept++ != i)
            followed_[kept - 1] = std::move(f);
    }
    followed_.resize(kept);
    showNewest();
    // Ends that fall in one frame are announced in start order. A listener may start the next cinematic: it
    // joins followed_ and counts from the next frame.
    for (size_t i = 0; i < due_.size(); ++i)
        announce(due_[i].nameEvent);
}

void CinematicManager::TriggerEndCinematic() {
    if (followed_.empty()) return;
    Followed last = std::move(followed_.back());
    // Removed before it is announced, so Update cannot announce it again and a listener finds the
    // list already up to date.
    followed_.pop_back();
    showNewest();
    announce(last.nameEvent);
}

void CinematicManager::showNewest() {
    if (followed_.empty()) {
        currentDirector.reset();
        doCount = false;
        counter = 0;
        return;
    }
    const Followed& newest = followed_.back();
    // The event name is set again only when the newest director changes, while the counter and
    // duration are copied on each call.
    if (!(currentDirector == newest.director.get())) {
        currentDirector = newest.director;
        nameEvent.Set(newest.nameEvent);
    }
    doCount = true;
    cinematicDuration = newest.cinematicDuration;
    counter = newest.counter;
}

void CinematicManager::announce(const std::string& name) {
    // The camera is updated first, so listeners to the event run after it.
    if (CameraController* holder = CameraController::Instance.get()) holder->UpdateCamera();
    EventManager::TriggerEvent(name);
}

VELUN_REGISTER_TYPE(CinematicManager, engine::Component) {
    type.op("StartCinematic", &CinematicManager::StartCinematic)
        .op("TriggerEndCinematic", &CinematicManager::TriggerEndCinematic);
}
