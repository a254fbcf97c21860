// The libFuzzer entry point of one loader's fuzz target; VELUN_FUZZ_LOADER names the loader ("scene").
#include "LoaderHarness.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static velun::fuzz::LoaderHarness harness(*velun::fuzz::loaderFromName(VELUN_FUZZ_LOADER));
    try {
        harness.feed({reinterpret_cast<const char*>(data), size});
    } catch (const std::exception& e) {
        // An exception escaping a loader would end the game: report it as the crash it is.
        std::fprintf(stderr, "exception escaped the %s loader: %s\n", VELUN_FUZZ_LOADER, e.what());
        std::abort();
    }
    return 0;
}
