// velun: the game's executable. Parses the command line, then runs the window loop or the headless loop.
#include "app/App.h"

int main(int argc, char** argv) {
    return velun::App::run(argc, argv);
}
