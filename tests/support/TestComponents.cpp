/*
 * Registers the test components by name, which gives the engine's loader and events access to
 * their members. The names here must match those used in test data.
 */
#include "support/TestComponents.h"

#include "platform/data/Registry.h"

namespace velun::test {

std::vector<std::string>& trace() {
    // Shared by all recorders in the process, and nothing here empties it, so entries from an
    // earlier test remain until someone clears them.
    static std::vector<std::string> t;
    return t;
}

VELUN_REGISTER_TYPE(Recorder, engine::Component) {
    type.field("label", &Recorder::label).op("Ping", &Recorder::Ping);
}

// These numbers repeat the values of Mood and must change together with them.
VELUN_REGISTER_ENUM(Mood, {{"Calm", 0}, {"Angry", 5}});

VELUN_REGISTER_TYPE(Fields, engine::Component) {
    type.field("number", &Fields::number)
        .field("speed", &Fields::speed)
        .field("flag", &Fields::flag)
        .field("text", &Fields::text)
        .field("offset", &Fields::offset)
        .field("tint", &Fields::tint)
        .field("mood", &Fields::mood)
        .field("list", &Fields::list)
        .field("rows", &Fields::rows)
        .field("target", &Fields::target)
        .field("recorder", &Fields::recorder)
        .field("others", &Fields::others)
        .field("onDone", &Fields::onDone)
        .op("SetNumber", &Fields::SetNumber)
        .op("SetSpeed", &Fields::SetSpeed)
        .op("Say", &Fields::Say)
        .op("Point", &Fields::Point)
        .op("Nothing", &Fields::Nothing);
}

} // namespace velun::test
