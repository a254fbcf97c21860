#include "platform/audio/AudioEngine.h"
#include "platform/audio/SourceStreamer.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace engine;

namespace {

const std::string kBank = std::string(VELUN_TEST_DATA) + "/../assets/audio/bank.json";

constexpr int kBufferFrames = 512;

// `count` voices of the placeholder bank: music pieces with all their layers in, plus looping effects.
bool startVoices(benchmark::State& state, AudioEngine& audio, int count) {
    if (!audio.loadBank(kBank)) {
        state.SkipWithError("bank did not load");
        return false;
    }
    std::vector<std::string> paths = audio.eventPaths();
    int started = 0;
    for (const std::string& p : paths) {
        if (started == count) break;
        if (p.rfind("event:/Music/", 0) != 0 && audio.parameterNames(p).empty()) continue;
        EventHandle h = audio.create(p);
        for (const std::string& name : audio.parameterNames(p))
            audio.setParameter(h, name, 50);
        audio.start(h);
        ++started;
    }
    audio.update(1.0 / 30);
    return true;
}

void reportMix(benchmark::State& state, const AudioEngine& audio) {
    state.counters["voices"] = audio.playingVoices();
    // Share of one core spent per second of audio: seconds of work per buffer / seconds of audio per buffer.
    state.counters["core_share"] =
        benchmark::Counter(double(kBufferFrames) / 48000.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kBufferFrames);
}

void BM_AudioMix32Voices(benchmark::State& state) {
    Log log;
    AudioEngine audio(log);
    if (!startVoices(state, audio, 32)) return;
    std::vector<float> out(kBufferFrames * 2);
    for (auto _ : state) {
        audio.render(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    reportMix(state, audio);
}
BENCHMARK(BM_AudioMix32Voices)->Unit(benchmark::kMicrosecond);

// The same voices with every long source streamed from its file: the audio thread's share only (the
// rings are topped up outside the timing, as the filler thread does beside the mix).
void BM_AudioMixStreamedVoices(benchmark::State& state) {
    Log log;
    AudioEngine audio(log);
    audio.streamLongSources(false, 512); // enough rings that no layer goes silent
    if (!startVoices(state, audio, int(state.range(0)))) return;
    std::vector<float> out(kBufferFrames * 2);
    audio.render(out.data(), kBufferFrames); // the voices claim their rings
    std::chrono::steady_clock::duration filling{};
    for (auto _ : state) {
        state.PauseTiming();
        const auto fillStart = std::chrono::steady_clock::now();
        audio.fillStreams();
        filling += std::chrono::steady_clock::now() - fillStart;
        state.ResumeTiming();
        audio.render(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    reportMix(state, audio);
    // The filler's work per buffer (reading 512 frames into every ring), beside the mix.
    state.counters["fill_us"] = std::chrono::duration<double, std::micro>(filling).count() /
                                double(std::max<std::int64_t>(1, state.iterations()));
    state.counters["rings"] = audio.streamer()->peakRingsInUse();
    state.counters["underruns"] = double(audio.streamer()->underruns());
    state.counters["no_ring"] = double(audio.streamer()->layersWithoutRing());
}
BENCHMARK(BM_AudioMixStreamedVoices)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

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
