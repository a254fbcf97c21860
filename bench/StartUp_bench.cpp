// Process start to the first presented frame, in window mode under SDL's offscreen driver: the game, and a
// bare SDL program that opens the same window and presents once, measured in the same run. Counters:
// game_ms, bare_ms and their ratio (goal: game ≤ 150 ms and ≤ 2× bare).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Milliseconds from launching `command` until it writes a line containing `marker`; -1 if it never does.
double msUntil(const std::string& command, const char* marker) {
    auto start = std::chrono::steady_clock::now();
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    double ms = -1;
    char line[1024];
    while (std::fgets(line, sizeof line, p)) {
        if (ms < 0 && std::strstr(line, marker))
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    pclose(p);
    return ms;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
    const std::string prefs =
        (std::filesystem::temp_directory_path() / "velun-bench-start-prefs.json").string();
    double game = 0, bare = 0;
    int runs = 0;
    for (auto _ : state) {
        double b = msUntil(env + "'" VELUN_BARE_WINDOW "'", "presented");
        double g =
            msUntil(env + "'" VELUN_BINARY "' --frames 1 --prefs '" + prefs + "'", "first frame presented");
        if (b < 0 || g < 0) {
            state.SkipWithError("a program did not present a frame");
            return;
        }
        bare += b;
        game += g;
        ++runs;
    }
    state.counters["game_ms"] = game / runs;
    state.counters["bare_ms"] = bare / runs;
    state.counters["ratio"] = bare > 0 ? game / bare : 0;
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
