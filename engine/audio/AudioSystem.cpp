/*
 * Plays clips through OpenAL Soft, either on a sound device or into a loopback buffer. Play turns
 * a clip into a cached buffer, attaches it to a pooled or new source and records a voice, whose id
 * is the caller's handle. EndOfFrame takes finished voices back and, with the loopback, renders
 * the elapsed time. OpenAL calls act on the current context, so the methods that reach it go
 * through MakeCurrent first and do without sound when there is no device. Sound groups are
 * ordinary voices that also carry the name of their group.
 */
#include "engine/audio/AudioSystem.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {

struct AudioSystem::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

// One playing or held sound. An id of 0 marks a voice already released and about to be erased;
// owner is only compared, never dereferenced, and clip is the clip's instance id, so no voice
// keeps a pointer to the clip.
struct AudioSystem::Voice {
    VoiceId id = 0;
    ALuint source = 0;
    const void* owner = nullptr;
    int64_t clip = 0;
    std::string group;
    bool held = false;  // waits for the global pause to lift
    bool loop = false;  // ends only when stopped, so the frame's upkeep need not ask
};

namespace {
// OpenAL refuses a pitch of 0; the smallest it is given plays as good as still.
constexpr float kMinPitch = 0.001f;
// NaN and infinity become the normal pitch 1, while 0 and negative values become 0.001.
float SafePitch(float pitch) { return std::isfinite(pitch) ? std::max(pitch, kMinPitch) : 1.f; }
// Negative volumes become 0, and so do NaN and infinity; there is no upper limit here.
float SafeVolume(float volume) { return std::isfinite(volume) ? std::max(volume, 0.f) : 0.f; }
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
    runtime_.AddSystem(this);
    OpenOutput(AudioOutput::Loopback);
}

AudioSystem::~AudioSystem() {
    runtime_.RemoveSystem(this);
    CloseOutput();
}

// Switches the context only when another one is current, so it is cheap to call at the start of
// each operation. False means there is no output and no OpenAL call may follow.
bool AudioSystem::MakeCurrent() const {
    if (!device_) return false;
    if (alcGetCurrentContext() != device_->context) alcMakeContextCurrent(device_->context);
    return true;
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so playing and
// free sources go before the buffers, and the context stops being current before it is destroyed.
// Ids handed out earlier find no voice afterwards.
void AudioSystem::CloseOutput() {
    if (!device_) return;
    MakeCurrent();
    for (auto& v : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    if (!freeSources_.empty()) alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (auto& b : buffers_) alDeleteBuffers(1, &b.id);
    voices_.clear();
    freeSources_.clear();
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(device_->context);
    alcCloseDevice(device_->device);
    device_.reset();
    output_ = AudioOutput::None;
}

// The old output is closed first, so a failed open leaves the system at None with no voices. Clips
// keep their samples and are uploaded again when next played.
void AudioSystem::OpenOutput(AudioOutput output, const std::string& deviceName) {
    CloseOutput();
    rendered_.clear();
    if (output == AudioOutput::None) return;
    auto device = std::make_unique<Device>();
    if (output == AudioOutput::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            Log::Info("Audio: no loopback device; sound is silent");
            return;
        }
        device->device = alcLoopbackOpenDeviceSOFT(deviceName.empty() ? nullptr : deviceName.c_str());
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kLoopbackRate,
                                     0};
        if (device->device) device->context = alcCreateContext(device->device, attributes);
    } else {
        device->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
        if (device->device) device->context = alcCreateContext(device->device, nullptr);
    }
    // Covers a device that did not open as well as one that opened without giving a context; in
    // the second case the device still has to be closed.
    if (!device->device || !device->context) {
        if (device->device) alcCloseDevice(device->device);
        Log::Info("Audio: no sound device{}{}; sound is silent", deviceName.empty() ? "" : " named ", deviceName);
        return;
    }
    device_ = std::move(device);
    output_ = output;
    MakeCurrent();
    // Gain belongs to the context, so a new one needs the stored volume again.
    alListenerf(AL_GAIN, listenerVolume_);
}

std::filesystem::path AudioSystem::ContentRoot() const {
    if (auto* db = runtime_.FindService<AssetDatabase>(); db && db->IsLoaded()) return db->Root();
    return AssetDatabase::DefaultRoot();
}

// Returns the OpenAL buffer holding the clip's current samples, or 0 when there are none to play.
// There is one buffer per clip, found by instance id and reused until the clip's version changes.
// The caller must have made the context current.
unsigned AudioSystem::BufferFor(AudioClip& clip) {
    if (!clip.EnsureLoaded(ContentRoot()) || clip.Samples().empty()) return 0;
    auto it =
        std::find_if(buffers_.begin(), buffers_.end(), [&](const Buffer& b) { return b.clip == clip.InstanceId(); });
    if (it != buffers_.end() && it->version == clip.Version()) return it->id;
    if (it != buffers_.end()) {
        // New samples: the voices playing the old ones end first, as OpenAL keeps a buffer in use.
        for (auto& v : voices_)
            if (v.clip == clip.InstanceId()) {
                alSourceStop(v.source);
                // Detaching the buffer is what allows it to be deleted below; a stopped source
                // would still hold on to it.
                alSourcei(v.source, AL_BUFFER, 0);
                v.loop = false;  // given back at the next upkeep
            }
        alDeleteBuffers(1, &it->id);
        buffers_.erase(it);
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    alBufferData(id, format, clip.Samples().data(), static_cast<ALsizei>(clip.Samples().size() * sizeof(float)),
                 clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        Log::Error("Audio clip {}: the sound device refused its samples", clip.Name());
        return 0;
    }
    buffers_.push_back({clip.InstanceId(), clip.Version(), id});
    return id;
}

AudioSystem::VoiceId AudioSystem::Play(AudioClip& clip, float volume, float pitch, bool loop, const void* owner) {
    if (!MakeCurrent()) return 0;
    // Finished voices give their sources back first, so these are reused before the device is
    // asked for another.
    Reclaim();
    ALuint buffer = BufferFor(clip);
    if (!buffer) return 0;
    ALuint source = 0;
    if (!freeSources_.empty()) {
        source = freeSources_.back();
        freeSources_.pop_back();
    } else {
        // Clears an older error, so the check below speaks only of alGenSources.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;  // every voice of the device is in use
        // Relative to the listener and at its position, so distance and direction do not change
        // the sound. Pooled sources keep these two settings, which is why they are set only on new
        // ones.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, SafeVolume(volume));
    alSourcef(source, AL_PITCH, SafePitch(pitch));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Voice v;
    v.id = nextVoice_++;
    // 0 means no voice, so the counter skips it when it wraps around.
    if (nextVoice_ == 0) nextVoice_ = 1;
    v.source = source;
    v.owner = owner;
    v.clip = clip.InstanceId();
    // During the global pause the source is prepared but not started; SetPaused starts it when the
    // pause is lifted.
    v.held = paused_;
    v.loop = loop;
    if (!paused_) alSourcePlay(source);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
    if (id == 0) return nullptr;
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const { return const_cast<AudioSystem*>(this)->Find(id); }

// Returns the source to the pool and marks the voice with id 0. It does not erase the voice, so
// callers can release several while looping over voices_ and must erase the marked ones
// afterwards.
void AudioSystem::Release(Voice& voice) {
    alSourceStop(voice.source);
    // A pooled source must not keep a buffer attached, or BufferFor could not delete that buffer
    // later.
    alSourcei(voice.source, AL_BUFFER, 0);
    freeSources_.push_back(voice.source);
    voice.id = 0;
}

void AudioSystem::Reclaim() {
    for (auto& v : voices_) {
        if (v.held || v.loop) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) Release(v);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

void AudioSystem::Stop(VoiceId id) {
    if (!MakeCurrent()) return;
    if (Voice* v = Find(id)) {
        Release(*v);
        std::erase_if(voices_, [](const Voice& x) { return x.id == 0; });
    }
}

void AudioSystem::StopOwnedBy(const void* owner, const AudioClip* clip) {
    if (!MakeCurrent()) return;
    for (auto& v : voices_)
        if (v.group.empty() && v.owner == owner && (!clip || v.clip == clip->InstanceId())) Release(v);
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

// Asks OpenAL for the state, so a sound that has ended reports false even before Reclaim has
// removed its voice.
bool AudioSystem::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v || !MakeCurrent()) return false;
    if (v->held) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioSystem::SetVoice(VoiceId id, float volume, float pitch, bool loop) {
    Voice* v = Find(id);
    if (!v || !MakeCurrent()) return;
    alSourcef(v->source, AL_GAIN, SafeVolume(volume));
    alSourcef(v->source, AL_PITCH, SafePitch(pitch));
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Kept in step with the source, as Reclaim skips looping voices; a voice whose loop is
    // switched off must be taken back when it ends.
    v->loop = loop;
}

int AudioSystem::PlayingVoices() const {
    int n = 0;
    for (auto& v : voices_)
        if (IsPlaying(v.id)) ++n;
    return n;
}

void AudioSystem::AddBank(SoundBank& bank) { banks_.emplace_back(&bank); }

// Removes one entry, the last added, so a bank added by two players stays available until both
// remove it. For a reverse iterator, next(it).base() is the forward iterator to the same element:
// with banks A, B, A, the match is found at index 2 and index 2 is erased.
void AudioSystem::RemoveBank(SoundBank& bank) {
    for (auto it = banks_.rbegin(); it != banks_.rend(); ++it)
        if (it->Get() == &bank) {
            banks_.erase(std::next(it).base());
            return;
        }
}

const SoundGroup* AudioSystem::FindGroup(std::string_view name) const {
    for (auto& b : banks_)
        if (SoundBank* bank = b.Get())
            if (const SoundGroup* g = bank->Find(name)) return g;
    return nullptr;
}

// True means the group exists, not that it sounds: a missing clip or a failed Play also returns
// true. The factors multiply, so a group volume of 0.5 played at 0.8 gives 0.4.
bool AudioSystem::PlayGroup(std::string_view name, float volume, float pitch) {
    const SoundGroup* g = FindGroup(name);
    if (!g) return false;
    AudioClip* clip = g->clip.Get();
    if (!clip) return true;  // a group without a clip is silent, as authored
    VoiceId id = Play(*clip, g->volume * volume, g->pitch * pitch, g->loop, nullptr);
    // Play knows nothing of groups, so the name is attached afterwards; when Play returned 0, Find
    // gives null and nothing is tagged.
    if (Voice* v = Find(id)) v->group = std::string(name);
    return true;
}

bool AudioSystem::IsGroupPlaying(std::string_view name) const {
    for (auto& v : voices_)
        if (v.group == name && IsPlaying(v.id)) return true;
    return false;
}

void AudioSystem::StopGroup(std::string_view name) {
    if (!MakeCurrent()) return;
    for (auto& v : voices_)
        if (v.group == name) Release(v);
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

void AudioSystem::StopAllGroups() {
    if (!MakeCurrent()) return;
    for (auto& v : voices_)
        if (!v.group.empty()) Release(v);
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Stored before the device check, so a pause set without an output still holds voices started
    // after one is opened.
    paused_ = paused;
    if (!MakeCurrent()) return;
    for (auto& v : voices_) {
        if (paused) {
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // A voice that has ended but is not yet reclaimed is left unheld; otherwise lifting
            // the pause would play it again from the start.
            if (state == AL_PLAYING) {
                alSourcePause(v.source);
                v.held = true;
            }
        } else if (v.held) {
            // Continues a paused source where it stopped, and starts from the beginning one that
            // was created during the pause.
            alSourcePlay(v.source);
            v.held = false;
        }
    }
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = SafeVolume(volume);
    if (MakeCurrent()) alListenerf(AL_GAIN, listenerVolume_);
}

void AudioSystem::Render(int frames) {
    if (output_ != AudioOutput::Loopback || frames <= 0 || !MakeCurrent()) {
        // Without a loopback the result is silence of the requested length, two floats per frame;
        // a negative count gives an empty buffer.
        rendered_.assign(static_cast<size_t>(std::max(frames, 0)) * 2, 0.f);
        return;
    }
    rendered_.resize(static_cast<size_t>(frames) * 2);
    alcRenderSamplesSOFT(device_->device, rendered_.data(), frames);
}

// Root mean square over both channels together: samples of 0.5 and -0.5 give 0.5, silence or an
// empty buffer gives 0.
float AudioSystem::LastRenderRms() const {
    if (rendered_.empty()) return 0.f;
    double sum = 0;
    for (float s : rendered_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(rendered_.size())));
}

void AudioSystem::EndOfFrame() {
    if (!device_) return;
    MakeCurrent();
    Reclaim();
    if (output_ != AudioOutput::Loopback) return;
    // Sound runs on real time, whatever the time scale.
    pendingFrames_ += runtime_.Clock().unscaledDeltaTime * kLoopbackRate;
    int frames = static_cast<int>(pendingFrames_);
    // The fraction carries over, so rendered sound does not drift from the clock. A frame of 1/256
    // s is worth 187.5 audio frames: the first renders 187 and keeps 0.5, the next reaches 188.
    pendingFrames_ -= frames;
    Render(frames);
}

}  // namespace engine
