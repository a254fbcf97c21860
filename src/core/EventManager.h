#pragma once
// The game's publish-and-subscribe bus, keyed by event name. Raisers say who and what in the name alone
// ("ManLying" + "Begin"); stage scripts listen under the names they care about to chain their steps. All
// operations are static and act on the one live bus.
#include "core/EventKeys.h"
#include "core/EventListener.h"
#include "core/StringFast.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::ui {
class Text;
}

class EventManager : public engine::Component {
public:
    static engine::Ref<EventManager> Instance;

    // A list is never changed in place: a registration makes a new one, so a raise under way keeps
    // calling the listeners it started with whatever its listeners do to the bus.
    using ListenerList = std::vector<EventListener>;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const ListenerList>, NameHash, std::equal_to<>>
        eventDictionary;
    engine::Ref<engine::ui::Text> txt_msg;
    StringFast eventName{32};

    static void StartListening(std::string_view eventName, EventListener listener);
    static void StartListening(std::string_view objectName, EventKey_IC key, EventListener listener);
    static void StartListening(std::string_view objectName, EventKey_CinematicManager key,
                               EventListener listener);
    static void StartListening(std::string_view objectName, EventKey_TextController key,
                               EventListener listener);
    static void StartListening(std::string_view objectName, EventKey_CameraEffect key,
                               EventListener listener);
    static void StartListening(std::string_view objectName, EventKey_AppearOpacity key,
                               EventListener listener);
    static void StopListening(std::string_view eventName, const EventListener& listener);
    static void StopListening(std::string_view eventName);
    static void StopListeningAllEvents();
    static void TriggerEvent(std::string_view eventName);

    // How many listeners a name has on the live bus; -1 when the name has no entry (or there is no bus).
    static int ListenerCount(std::string_view eventName);

    void Awake() override;
    void OnDestroy() override;

private:
    static EventManager* live(const char* operation, std::string_view name);
    static void startTyped(std::string_view objectName, std::string_view keyText, EventListener listener);
    void add(const std::string& name, EventListener listener);
};
