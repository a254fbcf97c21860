/*
 * Checks a string-keyed event bus: how names are built, in which order listeners run, how they are
 * removed, and what happens when a listener's owner or the bus itself is gone. The static calls go
 * to the one live instance, which keeps a listener list per name; a raise with listeners first
 * shows the name in a text field and then calls them in the order they were added. Most tests
 * build a fixture that creates the bus and records calls in a list, so a bus exists before
 * anything is registered.
 */
#include "SpineFixture.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "platform/core/EventTrace.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Bus : spine_test::Spine {
    Bus() {
        busObject = engine->world().CreateObject("Bus");
        bus = busObject->AddComponent<EventManager>();
        text = busObject->AddComponent<engine::ui::Text>();
        // A known starting text makes it visible when a raise leaves the read-out alone.
        text->text = "untouched";
        bus->txt_msg = text;
    }
    engine::SceneObject* busObject;
    EventManager* bus;
    engine::ui::Text* text;
    std::vector<std::string> calls;
    // Each listener appends its own label, so the list shows both which listeners ran and in what
    // order. It captures the fixture, which therefore has to outlive every raise.
    EventListener note(std::string what) {
        return EventListener([this, what] { calls.push_back(what); });
    }
};

// A listener bound to a method, for removal by identity. Calls are also counted outside the object, where
// a call into a destroyed one would still show.
struct Counter : engine::Component {
    // Shared by all counters and not reset by creating a new one, so a test that reads it sets it
    // to zero first.
    static inline int calls = 0;
    int hits = 0;
    void Hit() {
        ++hits;
        ++calls;
    }
};

TEST(EventManager, TypedNamesAreTheExactConcatenation) {
    Bus b;
    // The key is the name followed by the spelling of the enumerator, with nothing in between:
    // "ManLying" and Begin give "ManLyingBegin".
    EventManager::StartListening("ManLying", EventKey_IC::Begin, b.note("ic"));
    EventManager::StartListening("EndCM", EventKey_CinematicManager::cmDone, b.note("cm"));
    EventManager::StartListening("gotoeye", EventKey_CameraEffect::FadeInDone, b.note("fade"));
    EventManager::StartListening("Title", EventKey_TextController::txtDisappDone, b.note("txt"));
    EventManager::StartListening("LighLamp", EventKey_AppearOpacity::AppearDone, b.note("appear"));
    // Near misses: the bare name, wrong capitals, a trailing space and the suffix alone. None may
    // reach a listener, so the lookup neither trims nor ignores case.
    for (const char* other : {"ManLying", "manlyingbegin", "ManLyingbegin", "ManLyingBegin ", "Begin"})
        EventManager::TriggerEvent(other);
    EXPECT_TRUE(b.calls.empty());
    for (const char* name :
         {"ManLyingBegin", "EndCMcmDone", "gotoeyeFadeInDone", "TitletxtDisappDone", "LighLampAppearDone"})
        EventManager::TriggerEvent(name);
    EXPECT_EQ(b.calls, (std::vector<std::string>{"ic", "cm", "fade", "txt", "appear"}));
}

TEST(EventManager, RaiseShowsTheNameThenCallsListenersInOrder) {
    Bus b;
    EventManager::TriggerEvent("ManLyingBegin");
    EXPECT_EQ(b.text->text, "untouched") << "an unregistered raise leaves the read-out alone";
    std::string seenByFirst;
    // Copies the read-out from inside the first listener, which proves that the text was set
    // before the listeners were called and not after.
    EventManager::StartListening("ManLyingBegin", EventListener([&] {
                                     seenByFirst = b.text->text;
                                     b.calls.push_back("first");
                                 }));
    EventManager::StartListening("ManLyingBegin", b.note("second"));
    EventManager::TriggerEvent("ManLyingBegin");
    EXPECT_EQ(seenByFirst, "Event Trigger: ManLyingBegin");
    EXPECT_EQ(b.calls, (std::vector<std::string>{"first", "second"}));
    // Every raise is reported to the engine, heard or not, so input scripts can wait on it.
    EXPECT_EQ(b->events().count(), 2);
}

TEST(EventManager, AClearInsideARaiseLetsTheOldListenersFinish) {
    Bus b;
    EventManager::StartListening("Step", EventListener([&] {
                                     b.calls.push_back("old1");
                                     // The running raise keeps to the listeners it began with, so
                                     // "old2" is still called and "new" has to wait for the next
                                     // raise, even though the table was cleared and refilled under
                                     // the same name.
                                     EventManager::StopListeningAllEvents();
                                     EventManager::StartListening("Step", b.note("new"));
                                 }));
    EventManager::StartListening("Step", b.note("old2"));
    EventManager::TriggerEvent("Step");
    EXPECT_EQ(b.calls, (std::vector<std::string>{"old1", "old2"}));
    b.calls.clear();
    EventManager::TriggerEvent("Step");
    EXPECT_EQ(b.calls, (std::vector<std::string>{"new"}));
}

TEST(EventManager, StopListeningForms) {
    Bus b;
    auto* counter = b.busObject->AddComponent<Counter>();
    EventListener hit = EventListener::Bind(counter, &Counter::Hit);
    EventManager::StartListening("A", hit);
    EventManager::StartListening("A", b.note("lambda"));
    // A second binding of the same object and method equals the first, so a listener can be
    // removed without keeping the original value. The lambda under the same name stays.
    EventManager::StopListening("A", EventListener::Bind(counter, &Counter::Hit));
    EventManager::TriggerEvent("A");
    EXPECT_EQ(counter->hits, 0);
    EXPECT_EQ(b.calls, (std::vector<std::string>{"lambda"}));
    EXPECT_EQ(EventManager::ListenerCount("A"), 1);

    EventManager::StopListening("Nobody", hit); // nothing registered: nothing happens
    EventManager::StopListening("A");
    // A count of -1 means that the name has no entry at all, unlike the 1 above, where one
    // listener was removed and the list remained.
    EXPECT_EQ(EventManager::ListenerCount("A"), -1) << "the entry itself goes";
    EventManager::StartListening("A", hit);
    b.calls.clear();
    EventManager::TriggerEvent("A");
    EXPECT_EQ(counter->hits, 1) << "a fresh list with only the new listener";
    EXPECT_TRUE(b.calls.empty());

    EventManager::StopListeningAllEvents();
    EventManager::TriggerEvent("A");
    EXPECT_EQ(counter->hits, 1);
}

TEST(EventManager, AListenerOfADestroyedComponentIsSkipped) {
    Bus b;
    engine::SceneObject* stage = b->world().CreateObject("OldStage");
    auto* gone = stage->AddComponent<Counter>();
    auto* kept = b.busObject->AddComponent<Counter>();
    Counter::calls = 0;
    // The order is label, doomed component, surviving component, label, so the dead listener later
    // sits in the middle of the list and skipping it must not cut off the ones behind it.
    EventManager::StartListening("Late", b.note("before"));
    EventManager::StartListening("Late", EventListener::Bind(gone, &Counter::Hit));
    EventManager::StartListening("Late", EventListener::Bind(kept, &Counter::Hit));
    EventManager::StartListening("Late", b.note("after"));
    EventManager::TriggerEvent("Late");
    // Both components answer while alive. After the destruction one more raise adds a single call,
    // which gives the 3 below.
    ASSERT_EQ(Counter::calls, 2);
    b->world().Destroy(stage);
    // The frame carries out the destruction; the raise after it meets a listener whose owner is
    // gone.
    b.step();
    EventManager::TriggerEvent("Late"); // must not call into freed memory
    EXPECT_EQ(Counter::calls, 3) << "only the live component is called";
    EXPECT_EQ(kept->hits, 2);
    EXPECT_EQ(b.calls, (std::vector<std::string>{"before", "after", "before", "after"}))
        << "the listeners around the dead one still run, in order";
}

TEST(EventManager, ASecondBusLeavesTheFirstInPlaceAndANewOneTakesOverOnceItIsGone) {
    Bus b;
    EventManager::StartListening("X", b.note("x"));
    auto* second = b->world().CreateObject("Bus2")->AddComponent<EventManager>();
    // The instance is taken only when none is alive, so creating a second bus changes nothing and
    // its own table stays empty.
    EXPECT_EQ(EventManager::Instance.get(), b.bus);
    EventManager::StartListening("X", b.note("x again"));
    EventManager::TriggerEvent("X");
    EXPECT_EQ(b.calls, (std::vector<std::string>{"x", "x again"})) << "both went to the first bus";
    EXPECT_TRUE(second->eventDictionary.empty());
    b->world().Destroy(b.busObject);
    b.step();
    EXPECT_FALSE(EventManager::Instance) << "the second bus does not step in by itself";
    // A bus created after the first is gone finds the place free and takes it, starting with no
    // entries.
    auto* third = b->world().CreateObject("Bus3")->AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Instance.get(), third);
    EXPECT_EQ(EventManager::ListenerCount("X"), -1) << "the old bus's entries went with it";
    b.calls.clear();
    EventManager::TriggerEvent("X");
    EXPECT_TRUE(b.calls.empty());
}

TEST(EventManager, WithNoLiveBusEveryOperationIsANoOpWithOneLogLine) {
    spine_test::Spine f;
    // A level manager alone: its engine's log is where the line goes.
    f->world().CreateObject("Levels")->AddComponent<LevelManager>();
    ASSERT_FALSE(EventManager::Instance);
    // Five operations follow, each adding one line, hence the difference of 5. The listener count
    // is asked for only after the lines have been compared, so it has no part in that total.
    size_t before = f->log().lines().size();
    EventManager::StartListening("A", EventListener([] {}));
    EventManager::StartListening("A", EventKey_IC::Begin, EventListener([] {}));
    EventManager::StopListening("A");
    EventManager::StopListeningAllEvents();
    EventManager::TriggerEvent("ABegin");
    EXPECT_EQ(f->log().lines().size(), before + 5);
    EXPECT_TRUE(f->log().contains("EventManager: no live bus, TriggerEvent ignored: ABegin"));
    EXPECT_EQ(EventManager::ListenerCount("A"), -1);
}

} // namespace
