// The runtime's audio: the one place that talks to OpenAL Soft. It owns the output (a sound device in the
// window, the loopback device that renders into a buffer each frame when headless and in tests, or none),
// the voices that play clips, the sound banks' groups and the global pause.
// Reached as AudioSystem::Of(runtime).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Runtime.h"

namespace engine {

enum class AudioOutput {
    Loopback,  // rendered into a buffer each frame: what would be heard, measurable
    Device,    // the system's sound device
    None,      // silence
};

class AudioSystem : public RuntimeService, public RuntimeSystem {
public:
    static constexpr int kLoopbackRate = 48000;
    using VoiceId = uint32_t;

    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Of(Runtime& runtime) { return runtime.Service<AudioSystem>(); }

    // Replaces the output; until the first call the loopback is open. A device that cannot be opened (a
    // machine without sound) is one information line and silence. An empty name is the default device.
    void OpenOutput(AudioOutput output, const std::string& deviceName = {});
    AudioOutput Output() const { return output_; }

    // ---- voices ----
    // Starts `clip`; 0 when it cannot play (no output, unreadable clip). `owner` only groups voices for
    // StopOwnedBy; it is never called.
    VoiceId Play(AudioClip& clip, float volume, float pitch, bool loop, const void* owner);
    void Stop(VoiceId voice);
    void StopOwnedBy(const void* owner, const AudioClip* clip = nullptr);
    // Playing, or held by the global pause.
    bool IsPlaying(VoiceId voice) const;
    void SetVoice(VoiceId voice, float volume, float pitch, bool loop);
    int PlayingVoices() const;

    // ---- groups of the enabled sound banks ----
    void AddBank(SoundBank& bank);
    void RemoveBank(SoundBank& bank);
    // The first group of that name among the banks, in the order they were added.
    const SoundGroup* FindGroup(std::string_view name) const;
    // Plays the group at its volume times `volume` and its pitch times `pitch`; false when absent.
    bool PlayGroup(std::string_view name, float volume, float pitch);
    bool IsGroupPlaying(std::string_view name) const;
    void StopGroup(std::string_view name);
    void StopAllGroups();

    // ---- listener ----
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    void SetListenerVolume(float volume);

    // ---- loopback ----
    // Renders `frames` stereo frames now into LastRender (the frame's render does this by itself).
    void Render(int frames);
    // Interleaved stereo floats of the last render.
    const std::vector<float>& LastRender() const { return rendered_; }
    float LastRenderRms() const;

    void EndOfFrame() override;

private:
    struct Voice;
    struct Device;
    void CloseOutput();
    bool MakeCurrent() const;
    unsigned BufferFor(AudioClip& clip);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Release(Voice& voice);
    void Reclaim();
    std::filesystem::path ContentRoot() const;

    Runtime& runtime_;
    std::unique_ptr<Device> device_;
    AudioOutput output_ = AudioOutput::None;
    std::vector<Voice> voices_;
    std::vector<unsigned> freeSources_;
    struct Buffer {
        int64_t clip = 0;
        int version = 0;
        unsigned id = 0;
    };
    std::vector<Buffer> buffers_;
    std::vector<Ref<SoundBank>> banks_;
    std::vector<float> rendered_;
    double pendingFrames_ = 0;
    VoiceId nextVoice_ = 1;
    bool paused_ = false;
    float listenerVolume_ = 1.f;
};

}  // namespace engine
