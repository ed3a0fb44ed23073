#include "engine/audio/audio_system.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

/// OpenAL Soft's null backend names its one device so.
constexpr const char* kNullDeviceName = "No Output";

bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    return false;
  }
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

bool NullDriverRequested() {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  return drivers != nullptr && std::strcmp(drivers, "null") == 0;
}

AudioOutput& DefaultOutputSetting() {
  static AudioOutput output =
      HasDisplay() && !NullDriverRequested() ? AudioOutput::Device : AudioOutput::Null;
  return output;
}

/// OpenAL picks its backend once per process, on its first call; the null
/// backend can only be asked for before that.
bool gOpenAlStarted = false;
/// The context OpenAL is current on for this thread; every world binds its
/// own before calls.
thread_local ALCcontext* gBound = nullptr;

/// Makes `context` current for this thread only: OpenAL then finds it
/// without taking its global lock on every call. Without the extension, for
/// the process.
void MakeCurrent(ALCcontext* context) {
  static const auto setThreadContext =
      reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
  if (setThreadContext != nullptr) {
    setThreadContext(context);
  } else {
    alcMakeContextCurrent(context);
  }
}

}  // namespace

TUMBO_WORLD_SYSTEM(engine::AudioSystem, 300);

struct AudioSystem::Impl {
  explicit Impl(World& w) : world(w) {}

  World& world;
  bool open = false;
  AudioOutput output = AudioOutput::Null;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;  // set when the loopback renders
  double pendingFrames = 0;
  std::vector<float> rendered;
  std::vector<AudioSource*> sources;
  std::vector<AudioListener*> listeners;
  struct ClipBuffer {
    Handle<AudioClip> clip;
    ALuint buffer = 0;
  };
  std::unordered_map<int, ClipBuffer> buffers;
  /// An OpenAL source and what it was last told, so that values that did
  /// not change are not sent again (a new source holds OpenAL's defaults).
  /// Voices are kept for the world's life; a voice handle is its index + 1.
  struct Voice {
    ALuint name = 0;
    /// Attached; a stopped voice keeps it until another clip replaces it or
    /// its clip goes.
    ALuint buffer = 0;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    Vector3 position{0, 0, 0};
    /// Started (`StartVoice`) and not played yet.
    bool ready = false;
    /// Played, and neither stopped nor rewound since (OpenAL may have run it
    /// to its end meanwhile).
    bool active = false;
    /// Active and paused.
    bool paused = false;
    /// An offset may be stored for the next play.
    bool offsetSet = false;
  };
  std::vector<Voice> voices;
  std::vector<unsigned> spare;
  bool warnedVoices = false;
  Vector3 listenerPosition{0, 0, 0};
  Quaternion listenerInverse{1, 0, 0, 0};

  /// The voice of `handle`; null for none, or once the output closed.
  Voice* Find(unsigned handle) {
    return handle > 0 && handle <= voices.size() ? &voices[handle - 1] : nullptr;
  }

  void Bind() const {
    if (context != nullptr && gBound != context) {
      MakeCurrent(context);
      gBound = context;
    }
  }

  bool OpenDevice(const char* name) {
    gOpenAlStarted = true;
    device = alcOpenDevice(name);
    return device != nullptr;
  }

  bool OpenLoopback() {
    gOpenAlStarted = true;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (openLoopback == nullptr) return false;
    device = openLoopback(nullptr);
    return device != nullptr;
  }

  bool MakeContext(bool loopback) {
    std::vector<ALCint> attributes = {ALC_MONO_SOURCES, kMaxVoices, ALC_STEREO_SOURCES, 256};
    if (loopback) {
      // Mono float output, unshaped, so rendered samples compare with clip samples.
      attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                           ALC_FLOAT_SOFT, ALC_FREQUENCY, kLoopbackFrequency, ALC_HRTF_SOFT,
                                           ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    }
    attributes.push_back(0);
    context = alcCreateContext(device, attributes.data());
    if (context == nullptr) {
      alcCloseDevice(device);
      device = nullptr;
      return false;
    }
    Bind();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
  }

  void OpenNull() {
    if (!gOpenAlStarted && std::getenv("ALSOFT_DRIVERS") == nullptr) setenv("ALSOFT_DRIVERS", "null", 0);
    if (OpenDevice(kNullDeviceName) && MakeContext(false)) return;
    // OpenAL already runs on another backend in this process: a loopback
    // that is never rendered is just as silent.
    if (OpenLoopback() && MakeContext(true)) return;
    Log::Error("Audio: no output could be opened; sounds play silently");
  }

  void Open(AudioOutput wanted) {
    open = true;
    output = wanted;
    if (wanted == AudioOutput::Loopback) {
      if (OpenLoopback() && MakeContext(true)) {
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
        return;
      }
      Log::Error("Audio: the loopback device could not be opened; sounds play silently");
      output = AudioOutput::Null;
      return;
    }
    if (wanted == AudioOutput::Device) {
      if (OpenDevice(nullptr) && MakeContext(false)) return;
      Log::Info("Audio: no output device; sounds play silently");
      output = AudioOutput::Null;
    }
    OpenNull();
  }

  void Close() {
    if (device == nullptr) return;
    Bind();
    // Sources first: a buffer still attached to one cannot be deleted.
    for (const Voice& v : voices) alDeleteSources(1, &v.name);
    voices.clear();
    spare.clear();
    for (auto& [id, entry] : buffers) alDeleteBuffers(1, &entry.buffer);
    buffers.clear();
    if (gBound == context) {
      MakeCurrent(nullptr);
      gBound = nullptr;
    }
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
  }

  ALuint BufferFor(const AudioClip& clip) {
    const auto found = buffers.find(clip.GetInstanceID());
    if (found != buffers.end()) return found->second.buffer;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (buffer == 0) return 0;
    alBufferData(buffer, clip.channels() == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
                 clip.data().data(), static_cast<ALsizei>(clip.data().size() * sizeof(float)),
                 clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      Log::Error("Audio: clip " + clip.name() + " could not be handed to the output");
      return 0;
    }
    buffers[clip.GetInstanceID()] = {Handle<AudioClip>(const_cast<AudioClip*>(&clip)), buffer};
    return buffer;
  }

  /// Buffers of destroyed clips; their sources were stopped by `Advance`.
  void SweepBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip) {
        ++it;
        continue;
      }
      for (Voice& v : voices) {
        if (v.buffer != it->second.buffer) continue;
        alSourceStop(v.name);
        alSourcei(v.name, AL_BUFFER, 0);
        v.buffer = 0;
        v.ready = v.active = v.paused = false;
      }
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers.erase(it);
    }
  }

  void UpdateListener() {
    listenerPosition = Vector3{0, 0, 0};
    listenerInverse = Quaternion{1, 0, 0, 0};
    for (AudioListener* listener : listeners) {
      const Transform& t = listener->transform();
      listenerPosition = t.position();
      listenerInverse = glm::inverse(t.rotation());
      return;
    }
  }

  void Render(float seconds) {
    if (render == nullptr) return;
    pendingFrames += static_cast<double>(seconds) * kLoopbackFrequency;
    const auto frames = static_cast<size_t>(std::floor(pendingFrames + 1e-6));
    if (frames == 0) return;
    pendingFrames -= static_cast<double>(frames);
    const size_t at = rendered.size();
    rendered.resize(at + frames);
    render(device, rendered.data() + at, static_cast<ALCsizei>(frames));
  }
};

AudioSystem::AudioSystem(World& world) : _impl(std::make_unique<Impl>(world)) {}

AudioSystem::~AudioSystem() { _impl->Close(); }

void AudioSystem::SetDefaultOutput(AudioOutput output) { DefaultOutputSetting() = output; }

AudioOutput AudioSystem::DefaultOutput() { return DefaultOutputSetting(); }

bool AudioSystem::Open(AudioOutput output) {
  if (_impl->open) return false;
  _impl->Open(output);
  return true;
}

bool AudioSystem::isOpen() const { return _impl->open; }

AudioOutput AudioSystem::output() const { return _impl->open ? _impl->output : DefaultOutput(); }

std::string AudioSystem::deviceName() const {
  if (_impl->device == nullptr) return {};
  const ALCchar* name = alcGetString(_impl->device, ALC_DEVICE_SPECIFIER);
  return name != nullptr ? name : "";
}

const std::vector<float>& AudioSystem::rendered() const { return _impl->rendered; }

void AudioSystem::ClearRendered() { _impl->rendered.clear(); }

void AudioSystem::EndFrame(World& world) {
  std::vector<AudioSource*>& sources = _impl->sources;
  // Sources disabled during the frame leave the list.
  size_t kept = 0;
  for (AudioSource* source : sources) {
    if (source->_stepped) {
      source->_slot = static_cast<int>(kept);
      sources[kept++] = source;
    } else {
      source->_slot = -1;
    }
  }
  sources.resize(kept);
  if (!_impl->open) return;
  _impl->Bind();
  const float seconds = world.clock().unscaledDeltaTime();
  _impl->UpdateListener();
  for (size_t i = 0; i < sources.size(); ++i) sources[i]->RunDelay(seconds);
  for (size_t i = 0; i < sources.size(); ++i) sources[i]->Sync();
  _impl->Render(seconds);
  for (size_t i = 0; i < sources.size(); ++i) sources[i]->Advance(seconds);
  _impl->SweepBuffers();
}

unsigned AudioSystem::AcquireVoice() {
  if (!_impl->open) _impl->Open(DefaultOutput());
  if (_impl->context == nullptr) return 0;
  _impl->Bind();
  if (!_impl->spare.empty()) {
    const unsigned voice = _impl->spare.back();
    _impl->spare.pop_back();
    return voice;
  }
  ALuint name = 0;
  alGetError();
  alGenSources(1, &name);
  if (alGetError() != AL_NO_ERROR || name == 0) {
    if (!_impl->warnedVoices) {
      Log::Error("Audio: out of OpenAL sources; further audio sources play silently");
      _impl->warnedVoices = true;
    }
    return 0;
  }
  alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(name, AL_MAX_DISTANCE, 500.0f);
  _impl->voices.push_back({.name = name});
  return static_cast<unsigned>(_impl->voices.size());
}

void AudioSystem::ReleaseVoice(unsigned voice) {
  if (voice == 0 || _impl->context == nullptr) return;
  // Kept for the next source rather than deleted: a world never holds more
  // than its peak number of voices, and reuse skips OpenAL's allocation.
  _impl->spare.push_back(voice);
}

void AudioSystem::StartVoice(unsigned voice, const AudioClip& clip, float offset) {
  Impl::Voice* found = _impl->Find(voice);
  if (found == nullptr) return;
  Impl::Voice& v = *found;
  _impl->Bind();
  // A played voice is rewound; one stopped or never played starts from its
  // beginning anyway. Either way `UpdateVoice` plays it.
  if (v.active) alSourceRewind(v.name);
  v.active = v.paused = false;
  v.ready = true;
  const ALuint buffer = clip.samples() > 0 ? _impl->BufferFor(clip) : 0;
  if (buffer != v.buffer) {
    alSourcei(v.name, AL_BUFFER, static_cast<ALint>(buffer));
    v.buffer = buffer;
  }
  if (buffer != 0 && (offset != 0 || v.offsetSet)) {
    alSourcef(v.name, AL_SEC_OFFSET, offset);
    v.offsetSet = true;
  }
}

void AudioSystem::SeekVoice(unsigned voice, float offset) {
  Impl::Voice* found = _impl->Find(voice);
  if (found == nullptr) return;
  Impl::Voice& v = *found;
  _impl->Bind();
  ALint state = AL_INITIAL;
  alGetSourcei(v.name, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) {
    alSourceRewind(v.name);
    v.active = v.paused = false;
    v.ready = true;
  }
  alSourcef(v.name, AL_SEC_OFFSET, offset);
  if (!v.active) v.offsetSet = true;
}

void AudioSystem::UpdateVoice(unsigned voice, const VoiceParams& p) {
  Impl::Voice* found = _impl->Find(voice);
  if (found == nullptr) return;
  Impl::Voice& v = *found;
  _impl->Bind();
  // Sounds are placed relative to the listener, in OpenAL's right-handed
  // frame (forward is -Z), scaled towards the listener by the blend.
  const Vector3 local =
      _impl->listenerInverse * (p.position - _impl->listenerPosition) * Clamp01(p.spatialBlend);
  const Vector3 position{local.x, local.y, -local.z};
  if (position != v.position) {
    alSource3f(v.name, AL_POSITION, position.x, position.y, position.z);
    v.position = position;
  }
  if (const float gain = std::max(p.gain, 0.0f); gain != v.gain) {
    alSourcef(v.name, AL_GAIN, gain);
    v.gain = gain;
  }
  const bool running = p.running && p.pitch > 0;
  if (running && p.pitch != v.pitch) {
    alSourcef(v.name, AL_PITCH, p.pitch);
    v.pitch = p.pitch;
  }
  if (p.loop != v.loop) {
    alSourcei(v.name, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    v.loop = p.loop;
  }
  if (v.buffer == 0) return;
  if (running && v.ready) {
    alSourcePlay(v.name);
    v.ready = false;
    v.active = true;
    v.offsetSet = false;
  } else if (running && v.paused) {
    // A voice that OpenAL already ran to its end (a device clock a little
    // ahead of the frames) waits for the engine to end the clip too.
    ALint state = AL_INITIAL;
    alGetSourcei(v.name, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) alSourcePlay(v.name);
    v.paused = false;
  } else if (!running && v.active && !v.paused) {
    alSourcePause(v.name);
    v.paused = true;
  }
}

void AudioSystem::StopVoice(unsigned voice) {
  Impl::Voice* found = _impl->Find(voice);
  if (found == nullptr) return;
  Impl::Voice& v = *found;
  _impl->Bind();
  // The buffer stays attached: the next start of the same clip skips it.
  alSourceStop(v.name);
  v.ready = v.active = v.paused = false;
}

void AudioSystem::Register(AudioSource& source) {
  source._stepped = true;
  if (source._slot >= 0) return;
  source._slot = static_cast<int>(_impl->sources.size());
  _impl->sources.push_back(&source);
}

void AudioSystem::Forget(AudioSource& source) {
  source._stepped = false;
  const int slot = source._slot;
  if (slot < 0) return;
  std::vector<AudioSource*>& sources = _impl->sources;
  sources[static_cast<size_t>(slot)] = sources.back();
  sources[static_cast<size_t>(slot)]->_slot = slot;
  sources.pop_back();
  source._slot = -1;
}

void AudioSystem::Register(AudioListener& listener) {
  if (std::find(_impl->listeners.begin(), _impl->listeners.end(), &listener) == _impl->listeners.end()) {
    _impl->listeners.push_back(&listener);
  }
}

void AudioSystem::Unregister(AudioListener& listener) { std::erase(_impl->listeners, &listener); }

}  // namespace engine
