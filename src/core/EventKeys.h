/*
 * Turns typed event keys into the text that completes a bus event name. The key's enum type
 * selects a ToText overload, whose table is indexed by the enumerator's number through the
 * bounds-checked pick. Enumerator values and table order must therefore change together. The views
 * returned point at string literals, so they stay valid after the call.
 */
#pragma once
// The keys of bus event names. A name is an object name followed directly by the text of one of these
// enumerators ("ManLying" + "Begin"), so ToText gives exactly the identifier as written here.
#include <string_view>

enum class EventKey_IC { Begin = 0, ICSuccess = 1, ICFail = 2, CheckEnd = 3, EndSuccess = 4, EndFail = 5 };
enum class EventKey_FollowCurve { PathDone = 0, AllPathsDone = 1 };
enum class EventKey_FollowLine { LineDone = 0, AllLinesDone = 1 };
enum class EventKey_DisappearOpacity { DisappDone = 0 };
enum class EventKey_AppearOpacity { AppearDone = 0 };
enum class EventKey_TextController { txtAppDone = 0, txtDisappDone = 1 };
enum class EventKey_CinematicManager { cmBegin = 0, cmDone = 1 };
enum class EventKey_CameraEffect { FadeInBegin = 0, FadeInDone = 1, FadeOutBegin = 2, FadeOutDone = 3 };

namespace eventkey_detail {
// N is deduced from the table, so adding an entry widens the accepted range by itself. A negative
// key converts to a huge size_t and fails the same test as one past the end; both give an empty
// view.
template <class E, std::size_t N> constexpr std::string_view pick(E key, const std::string_view (&names)[N]) {
    auto i = static_cast<std::size_t>(key);
    return i < N ? names[i] : std::string_view{};
}
} // namespace eventkey_detail

constexpr std::string_view ToText(EventKey_IC k) {
    // CheckEnd is 3 and so picks n[3]. A value of 6 lies outside the six entries and yields empty
    // text, which would leave the bare object name as the event name.
    constexpr std::string_view n[] = {"Begin", "ICSuccess", "ICFail", "CheckEnd", "EndSuccess", "EndFail"};
    return eventkey_detail::pick(k, n);
}
constexpr std::string_view ToText(EventKey_FollowCurve k) {
    constexpr std::string_view n[] = {"PathDone", "AllPathsDone"};
    return eventkey_detail::pick(k, n);
}
constexpr std::string_view ToText(EventKey_FollowLine k) {
    constexpr std::string_view n[] = {"LineDone", "AllLinesDone"};
    return eventkey_detail::pick(k, n);
}
constexpr std::string_view ToText(EventKey_DisappearOpacity k) {
    constexpr std::string_view n[] = {"DisappDone"};
    return eventkey_detail::pick(k, n);
}
constexpr std::string_view ToText(EventKey_AppearOpacity k) {
    constexpr std::string_view n[] = {"AppearDone"};
    return eventkey_detail::pick(k, n);
}
constexpr std::string_view ToText(EventKey_TextController k) {
    constexpr std::string_view n[] = {"txtAppDone", "txtDisappDone"};
    return eventkey_detail::pick(k, n);
}
constexpr std::string_view ToText(EventKey_CinematicManager k) {
    constexpr std::string_view n[] = {"cmBegin", "cmDone"};
    return eventkey_detail::pick(k, n);
}
constexpr std::string_view ToText(EventKey_CameraEffect k) {
    constexpr std::string_view n[] = {"FadeInBegin", "FadeInDone", "FadeOutBegin", "FadeOutDone"};
    return eventkey_detail::pick(k, n);
}
