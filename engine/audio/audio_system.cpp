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
/// The context OpenAL is current on; every world binds its own before calls.
ALCcontext* gBound = nullptr;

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
  std::vector<ALuint> spare;
  bool warnedVoices = false;
  Vector3 listenerPosition{0, 0, 0};
  Quaternion listenerInverse{1, 0, 0, 0};

  void Bind() const {
    if (context != nullptr && gBound != context) {
      alcMakeContextCurrent(context);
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
    for (auto& [id, entry] : buffers) alDeleteBuffers(1, &entry.buffer);
    buffers.clear();
    if (!spare.empty()) alDeleteSources(static_cast<ALsizei>(spare.size()), spare.data());
    spare.clear();
    if (gBound == context) {
      alcMakeContextCurrent(nullptr);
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
    const ALuint voice = _impl->spare.back();
    _impl->spare.pop_back();
    return voice;
  }
  ALuint voice = 0;
  alGetError();
  alGenSources(1, &voice);
  if (alGetError() != AL_NO_ERROR || voice == 0) {
    if (!_impl->warnedVoices) {
      Log::Error("Audio: out of OpenAL sources; further audio sources play silently");
      _impl->warnedVoices = true;
    }
    return 0;
  }
  alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(voice, AL_MAX_DISTANCE, 500.0f);
  return voice;
}

void AudioSystem::ReleaseVoice(unsigned voice) {
  if (voice == 0 || _impl->context == nullptr) return;
  // Kept for the next source rather than deleted: a world never holds more
  // than its peak number of voices, and reuse skips OpenAL's allocation.
  _impl->spare.push_back(voice);
}

void AudioSystem::StartVoice(unsigned voice, const AudioClip& clip, float offset) {
  if (voice == 0) return;
  _impl->Bind();
  // Rewound, not stopped: a stopped voice would not run again by itself.
  alSourceRewind(voice);
  const ALuint buffer = clip.samples() > 0 ? _impl->BufferFor(clip) : 0;
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  if (buffer != 0) alSourcef(voice, AL_SEC_OFFSET, offset);
}

void AudioSystem::SeekVoice(unsigned voice, float offset) {
  if (voice == 0) return;
  _impl->Bind();
  ALint state = AL_INITIAL;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) alSourceRewind(voice);
  alSourcef(voice, AL_SEC_OFFSET, offset);
}

void AudioSystem::UpdateVoice(unsigned voice, const VoiceParams& p) {
  if (voice == 0) return;
  _impl->Bind();
  // Sounds are placed relative to the listener, in OpenAL's right-handed
  // frame (forward is -Z), scaled towards the listener by the blend.
  const Vector3 local =
      _impl->listenerInverse * (p.position - _impl->listenerPosition) * Clamp01(p.spatialBlend);
  alSource3f(voice, AL_POSITION, local.x, local.y, -local.z);
  alSourcef(voice, AL_GAIN, std::max(p.gain, 0.0f));
  const bool running = p.running && p.pitch > 0;
  if (running) alSourcef(voice, AL_PITCH, p.pitch);
  alSourcei(voice, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  ALint buffer = 0;
  alGetSourcei(voice, AL_BUFFER, &buffer);
  if (buffer == 0) return;
  ALint state = AL_INITIAL;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  if (running && state != AL_PLAYING) {
    // A voice that OpenAL already ran to its end (a device clock a little
    // ahead of the frames) waits for the engine to end the clip too.
    if (state != AL_STOPPED) alSourcePlay(voice);
  } else if (!running && state == AL_PLAYING) {
    alSourcePause(voice);
  }
}

void AudioSystem::StopVoice(unsigned voice) {
  if (voice == 0) return;
  _impl->Bind();
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, 0);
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
