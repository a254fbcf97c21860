#pragma once
// `velun --validate`: loads every scene and template under the assets root without running them and prints
// each error as "file: /json/path: reason".
namespace engine {
class Engine;
}

namespace velun {

class Validator {
public:
    // True when every file is sound.
    static bool run(engine::Engine& engine);
};

} // namespace velun
