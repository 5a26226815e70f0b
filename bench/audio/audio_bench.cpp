// The engine's audio per frame with 32 playing sources (voice upkeep and the loopback render of one 60 Hz
// frame) against OpenAL Soft rendering the same 32 sources on a loopback device of its own.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/Ratios.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/testing/AudioTesting.h"

namespace {

constexpr int kSources = 32;
// Sample frames per 60 Hz frame; a rate of 48000 would give 800. Both sides then render the same
// length of sound.
constexpr int kFrameSamples = engine::AudioSystem::kLoopbackRate / 60;

// Both benchmarks call this, so they mix the same material: 32 different tones, the third argument
// running from 200 to 975 in steps of 25.
std::vector<engine::AudioClip*> Tones(engine::Runtime& rt) {
    std::vector<engine::AudioClip*> clips;
    for (int i = 0; i < kSources; ++i)
        clips.push_back(engine::testing::MakeTone(rt, "Tone" + std::to_string(i), 200.f + 25.f * static_cast<float>(i),
                                                  1.f, 0.02f));
    return clips;
}

void BM_EngineAudioFrame(benchmark::State& state) {
    engine::Runtime rt;
    rt.CreateScene("Bench");
    auto& audio = engine::AudioSystem::Of(rt);
    for (auto* clip : Tones(rt)) {
        auto* source = rt.CreateObject("Speaker").AddComponent<engine::AudioSource>();
        source->clip.Reset(clip);
        // Without looping, a clip would end after enough iterations and the later frames would
        // have less to mix.
        source->loop = true;
        source->Play();
    }
    // Set by hand, because the loop calls EndOfFrame directly and never steps the runtime.
    rt.Clock().unscaledDeltaTime = 1.0 / 60.0;
    for (auto _ : state) {
        audio.EndOfFrame();
        benchmark::DoNotOptimize(audio.LastRender().data());
    }
    // A source that fell silent would make the frame cheaper and the ratio meaningless, so the run
    // is marked as failed.
    if (audio.PlayingVoices() != kSources) state.SkipWithError("not every source played");
}
// PrintRatio divides the times in their reported units, so both benchmarks need the same one: 1 ms
// over 500 us would print as 0.002.
BENCHMARK(BM_EngineAudioFrame)->Unit(benchmark::kMicrosecond);

void BM_OpenALRender(benchmark::State& state) {
    engine::Runtime rt;
    auto clips = Tones(rt);
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    // Key and value pairs closed by a zero: stereo float at the engine's own loopback rate.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 engine::AudioSystem::kLoopbackRate,
                                 0};
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context) {
        state.SkipWithError("no loopback device");
        if (device) alcCloseDevice(device);
        return;
    }
    alcMakeContextCurrent(context);
    std::vector<ALuint> buffers(kSources), sources(kSources);
    alGenBuffers(kSources, buffers.data());
    alGenSources(kSources, sources.data());
    for (int i = 0; i < kSources; ++i) {
        const auto& s = clips[static_cast<size_t>(i)]->Samples();
        alBufferData(buffers[static_cast<size_t>(i)], AL_FORMAT_MONO_FLOAT32, s.data(),
                     static_cast<ALsizei>(s.size() * sizeof(float)), clips[static_cast<size_t>(i)]->SampleRate());
        // A relative source at its default position sits on the listener, so distance plays no
        // part in the mix.
        alSourcei(sources[static_cast<size_t>(i)], AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcei(sources[static_cast<size_t>(i)], AL_BUFFER, static_cast<ALint>(buffers[static_cast<size_t>(i)]));
        alSourcei(sources[static_cast<size_t>(i)], AL_LOOPING, AL_TRUE);
        alSourcePlay(sources[static_cast<size_t>(i)]);
    }
    // Two interleaved channels: 800 sample frames need 1600 floats. The render call below counts
    // sample frames, not floats.
    std::vector<float> out(static_cast<size_t>(kFrameSamples) * 2);
    for (auto _ : state) {
        alcRenderSamplesSOFT(device, out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
    }
    // Sources go before buffers, since a buffer still attached to a source cannot be deleted;
    // likewise the device closes only after its context is gone.
    alDeleteSources(kSources, sources.data());
    alDeleteBuffers(kSources, buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_OpenALRender)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    return bench::RunAndPrint(argc, argv, [](const bench::MedianReporter& r) {
        // The names must equal the registered function names; for one that did not run, no line is
        // printed.
        r.PrintRatio("Audio mix of 32 sources per frame", "BM_EngineAudioFrame", "BM_OpenALRender", "<= 1.2x");
    });
}
