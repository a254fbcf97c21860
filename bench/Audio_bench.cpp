#include "platform/audio/AudioEngine.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

const std::string kBank = std::string(VELUN_TEST_DATA) + "/../assets/audio/bank.json";

// 32 voices of the placeholder bank: music pieces with all their layers in, plus looping effects.
void BM_AudioMix32Voices(benchmark::State& state) {
    Log log;
    AudioEngine audio(log);
    if (!audio.loadBank(kBank)) {
        state.SkipWithError("bank did not load");
        return;
    }
    std::vector<std::string> paths = audio.eventPaths();
    int started = 0;
    for (const std::string& p : paths) {
        if (started == 32) break;
        if (p.rfind("event:/Music/", 0) != 0 && audio.parameterNames(p).empty()) continue;
        EventHandle h = audio.create(p);
        for (const std::string& name : audio.parameterNames(p))
            audio.setParameter(h, name, 50);
        audio.start(h);
        ++started;
    }
    audio.update(1.0 / 30);
    const int frames = 512;
    std::vector<float> out(frames * 2);
    for (auto _ : state) {
        audio.render(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = audio.playingVoices();
    // Share of one core spent per second of audio: seconds of work per buffer / seconds of audio per buffer.
    state.counters["core_share"] =
        benchmark::Counter(double(frames) / 48000.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_AudioMix32Voices)->Unit(benchmark::kMicrosecond);

// Rendering every synthesised source of the placeholder bank (what a full preload costs).
void BM_AudioPrepareBank(benchmark::State& state) {
    for (auto _ : state) {
        Log log;
        AudioEngine audio(log);
        audio.loadBank(kBank);
        audio.prepareAll();
    }
}
BENCHMARK(BM_AudioPrepareBank)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
