/*
 * Maps each event name to a shared list of listeners and calls them in registration order when the
 * name is raised. Operations that change or raise go through live(), which returns the current bus
 * or logs a warning and lets the call end quietly. Typed registrations are joined into one plain
 * name, so a raise by string finds them too. Adding or removing one listener replaces the list,
 * while a raise holds on to the list it began with.
 */
#include "core/EventManager.h"

#include "core/LevelManager.h"
#include "core/StageBaseController.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/EventTrace.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>

engine::Ref<EventManager> EventManager::Instance;

namespace {

// With no bus there is no engine to ask either; any live game singleton knows its engine's log.
engine::Log* anyGameLog() {
    if (auto* s = StageBaseController::Instance.get()) return &s->engine().log();
    if (auto* l = LevelManager::Instance.get()) return &l->engine().log();
    if (auto* i = InputController::Instance.get()) return &i->engine().log();
    // None of the three is alive, so live() writes its line to stderr instead.
    return nullptr;
}

} // namespace

// The name only serves the log line; StopListeningAllEvents passes an empty one, which leaves that
// part out.
EventManager* EventManager::live(const char* operation, std::string_view name) {
    if (EventManager* bus = Instance.get()) return bus;
    std::string line = std::string("EventManager: no live bus, ") + operation + " ignored";
    if (!name.empty()) line += std::string(": ") + std::string(name);
    if (engine::Log* log = anyGameLog())
        log->warn(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
    return nullptr;
}

void EventManager::Awake() {
    // The first bus to wake keeps the role; a later one does not replace it while it lives.
    if (!Instance) Instance = this;
}

void EventManager::OnDestroy() {
    // Listeners die with their stage; the entries go with the bus, and a new bus may take over.
    if (Instance.get() == this) Instance.reset();
}

void EventManager::add(const std::string& name, EventListener listener) {
    auto it = eventDictionary.find(name);
    auto next = std::make_shared<ListenerList>();
    if (it != eventDictionary.end() && it->second) {
        // Room for the extra listener is made first, so the copy and the push_back need a single
        // allocation.
        next->reserve(it->second->size() + 1);
        *next = *it->second;
    }
    // Duplicates are not filtered: a listener registered twice is called twice per raise and needs
    // two StopListening calls.
    next->push_back(std::move(listener));
    if (it != eventDictionary.end())
        it->second = std::move(next);
    else
        eventDictionary.emplace(name, std::move(next));
}

void EventManager::StartListening(std::string_view eventName, EventListener listener) {
    if (EventManager* bus = live("StartListening", eventName))
        bus->add(std::string(eventName), std::move(listener));
}

void EventManager::startTyped(std::string_view objectName, std::string_view keyText, EventListener listener) {
    EventManager* bus = live("StartListening", objectName);
    if (!bus) return;
    // The bus's one buffer is reused for every join, so its text is copied out as the map key
    // before anything else can overwrite it. "ManLying" with Begin becomes "ManLyingBegin".
    bus->eventName.Set(objectName).Append(keyText);
    bus->add(bus->eventName.ToString(), std::move(listener));
}

void EventManager::StartListening(std::string_view objectName, EventKey_IC key, EventListener listener) {
    startTyped(objectName, ToText(key), std::move(listener));
}
void EventManager::StartListening(std::string_view objectName, EventKey_CinematicManager key,
                                  EventListener listener) {
    startTyped(objectName, ToText(key), std::move(listener));
}
void EventManager::StartListening(std::string_view objectName, EventKey_TextController key,
                                  EventListener listener) {
    startTyped(objectName, ToText(key), std::move(listener));
}
void EventManager::StartListening(std::string_view objectName, EventKey_CameraEffect key,
                                  EventListener listener) {
    startTyped(objectName, ToText(key), std::move(listener));
}
void EventManager::StartListening(std::string_view objectName, EventKey_AppearOpacity key,
                                  EventListener listener) {
    startTyped(objectName, ToText(key), std::move(listener));
}

void EventManager::StopListening(std::string_view eventName, const EventListener& listener) {
    EventManager* bus = live("StopListening", eventName);
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end() || !it->second) return;
    const ListenerList& old = *it->second;
    // The most recent registration of that listener goes, as with removing a delegate.
    auto found = std::find(old.rbegin(), old.rend(), listener);
    if (found == old.rend()) return;
    auto next = std::make_shared<ListenerList>(old);
    // The distance from a reverse iterator to rend is the element's index plus one. With three
    // listeners and the match at index 1, the distance is 2, and 2 - 1 erases element 1.
    next->erase(next->begin() + (std::distance(found, old.rend()) - 1));
    // Removing the last listener leaves an empty list under the name, so ListenerCount then gives
    // 0, not -1.
    it->second = std::move(next);
}

void EventManager::StopListening(std::string_view eventName) {
    EventManager* bus = live("StopListening", eventName);
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    // The whole entry goes, including listeners made without a key, and ListenerCount gives -1
    // from then on.
    if (it != bus->eventDictionary.end()) bus->eventDictionary.erase(it);
}

void EventManager::StopListeningAllEvents() {
    if (EventManager* bus = live("StopListeningAllEvents", {})) bus->eventDictionary.clear();
}

void EventManager::TriggerEvent(std::string_view eventName) {
    EventManager* bus = live("TriggerEvent", eventName);
    if (!bus) return;
    // Input scripts wait on bus names, heard or not.
    bus->engine().events().raised(eventName);
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end()) return;
    // Held for the whole raise: a listener may clear the bus, which drops the table's hold on this list.
    std::shared_ptr<const ListenerList> list = it->second;
    // Names without an entry have already returned, so the label shows only raises that found one.
    if (engine::ui::Text* msg = bus->txt_msg.get())
        msg->text = std::string("Event Trigger: ").append(eventName);
    if (!list) return;
    // A listener added during this loop is first called by the next raise, and one removed during
    // it is still called in this one.
    for (const EventListener& l : *list)
        l();
}

int EventManager::ListenerCount(std::string_view eventName) {
    // Reads Instance directly rather than through live(), so asking without a bus logs nothing.
    EventManager* bus = Instance.get();
    if (!bus) return -1;
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end()) return -1;
    return it->second ? static_cast<int>(it->second->size()) : 0;
}

VELUN_REGISTER_TYPE(EventManager, engine::Component) {
    type.executionOrder(-80);
    type.field("txt_msg", &EventManager::txt_msg);
}
