/*
 * Keeps one main sound and a list of one-shots as plain state, and carries that state over to
 * voices of the `AudioSystem`. Calls such as `Play` and `SetTime` mostly set fields; `Sync` then
 * starts voices, seeks and sends parameters, while `RunDelay` and `Advance` count time and end
 * finished sounds. The main voice is held from `Awake` to `OnDestroy`, whereas each one-shot
 * acquires its own and releases it when it ends.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

/// True once less than half a sample frame of the clip is left: the output
/// has nothing more to play, whatever rounding the running sum carries.
double HalfSample(const AudioClip& clip) { return 0.5 / clip.frequency(); }

// At 100 Hz half a frame is 0.005 s, so a 1-second clip is at its end from 0.995 s.
bool AtEnd(double time, const AudioClip& clip) { return time >= clip.length() - HalfSample(clip); }

}  // namespace

TUMBO_COMPONENT(engine::AudioSource, "AudioSource");

void AudioSource::Describe(Fields<AudioSource>& f) {
  f.Add("clip", &AudioSource::clip)
      .Add("volume", &AudioSource::volume)
      .Add("pitch", &AudioSource::pitch)
      .Add("loop", &AudioSource::loop)
      .Add("playOnAwake", &AudioSource::playOnAwake)
      .Add("mute", &AudioSource::mute)
      .Add("spatialBlend", &AudioSource::spatialBlend);
  f.Operation<&AudioSource::Play>("Play")
      .Operation<&AudioSource::Stop>("Stop")
      .Operation<&AudioSource::Pause>("Pause")
      .Operation<&AudioSource::UnPause>("UnPause");
}

void AudioSource::Awake() {
  _system = gameObject().world().GetSystem<AudioSystem>();
  if (_system != nullptr) _voice = _system->AcquireVoice();
}

void AudioSource::OnEnable() {
  if (_system == nullptr) return;
  _system->Register(*this);
  // Asked at each enable, not just the first.
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // With this cleared, a later `PlayDelayed` must pass the `isActiveAndEnabled` test.
  _stepped = false;
}

void AudioSource::OnDestroy() {
  if (_system == nullptr) return;
  // Must come before `ReleaseVoice`, since it may still stop a sound on `_voice`.
  Stop();
  _system->Forget(*this);
  _system->ReleaseVoice(_voice);
  _voice = 0;
}

// A sound waiting out its delay counts as playing, because `PlayDelayed` sets `_main` at once.
bool AudioSource::isPlaying() const { return !_paused && (_main || !_oneShots.empty()); }

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
  // A source that is not enabled is not stepped, so it could never end. One
  // the system steps is enabled, or being disabled now, which stops it.
  AudioClip* current = clip.Get();
  if (current == nullptr || _system == nullptr || (!_stepped && !isActiveAndEnabled())) return;
  // Only a restart goes back to the beginning; a time given to `SetTime` while the main sound was
  // stopped is kept as the starting point.
  if (_main) _time = 0;
  _main = true;
  _paused = false;
  _delay = std::max(seconds, 0.0f);
  if (_delay <= 0) StartMain(current);
}

void AudioSource::Pause() {
  // Pausing an idle source does nothing; otherwise the flag would hold back a later one-shot, as
  // `PlayOneShot` does not clear it.
  if (_main || !_oneShots.empty()) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

void AudioSource::Stop() {
  if (_system == nullptr) return;
  StopMain();
  _paused = false;
  for (const OneShot& shot : _oneShots) EndShot(shot);
  _oneShots.clear();
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (oneShot == nullptr || _system == nullptr || !isActiveAndEnabled()) return;
  // Queued without being started; `Sync` starts it. A negative scale becomes 0, but one above 1 is
  // kept.
  _oneShots.push_back({oneShot, std::max(volumeScale, 0.0f), 0, _system->AcquireVoice()});
}

void AudioSource::SetTime(float seconds) {
  const AudioClip* current = _main ? _playing.Get() : clip.Get();
  // For a 2-second clip, 5 becomes 2 and -1 becomes 0; without a clip the time is 0.
  _time = std::clamp(static_cast<double>(seconds), 0.0, current != nullptr ? double{current->length()} : 0.0);
  // An unbound voice needs no seek, since `StartVoice` is given `_time`.
  if (_bound) _seek = true;
}

void AudioSource::StartMain(AudioClip* current) {
  if (current == nullptr) {
    StopMain();
    return;
  }
  // Remembered apart from `clip`, so assigning another clip does not change what is playing.
  _playing = current;
  _time = std::min(_time, double{current->length()});
  _start = true;
}

void AudioSource::StopMain() {
  // `_bound` is set only in `Sync`, past its null check, so `_system` is not null here. The voice
  // stays acquired for the next `Play`.
  if (_bound) _system->StopVoice(_voice);
  _bound = false;
  _start = false;
  _seek = false;
  _main = false;
  _time = 0;
  _delay = 0;
  _playing = nullptr;
}

void AudioSource::EndShot(const OneShot& shot) {
  if (shot.bound) _system->StopVoice(shot.voice);
  _system->ReleaseVoice(shot.voice);
}

// Destroying an ancestor takes this source along, so the whole parent chain is checked.
bool AudioSource::Leaving() const {
  if (IsDestroying()) return true;
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    if (t->gameObject().IsDestroying()) return true;
  }
  return false;
}

void AudioSource::Sync() {
  if (_system == nullptr || (!_main && _oneShots.empty())) return;
  // The end of the frame deletes it, which stops it: nothing starts first.
  const bool starting = (_start && _delay <= 0) || std::any_of(_oneShots.begin(), _oneShots.end(),
                                                               [](const OneShot& s) { return !s.bound; });
  if (starting && Leaving()) {
    Stop();
    return;
  }
  if (_start && _delay <= 0) {
    if (const AudioClip* current = _playing.Get()) {
      _system->StartVoice(_voice, *current, static_cast<float>(_time));
      _bound = true;
    }
    // Cleared even if the clip is gone; `Advance` then stops the main sound. A pending seek is
    // dropped because the start already used `_time`.
    _start = false;
    _seek = false;
  } else if (_seek) {
    _system->SeekVoice(_voice, static_cast<float>(_time));
    _seek = false;
  }
  AudioSystem::VoiceParams params{.gain = mute ? 0.0f : Clamp01(volume),
                                  .pitch = pitch,
                                  .loop = loop,
                                  .position = transform().position(),
                                  .spatialBlend = spatialBlend,
                                  .running = _main && !_paused && _delay <= 0};
  if (_bound) _system->UpdateVoice(_voice, params);
  const float gain = params.gain;
  // One-shots share the pitch, position and blend, but never loop and run regardless of the main
  // sound's delay. With volume 0.5 and scale 0.8 their gain is 0.4.
  params.loop = false;
  params.running = !_paused;
  for (OneShot& shot : _oneShots) {
    const AudioClip* shotClip = shot.clip.Get();
    if (!shot.bound && shotClip != nullptr) {
      _system->StartVoice(shot.voice, *shotClip, static_cast<float>(shot.time));
      shot.bound = true;
    }
    params.gain = gain * shot.volumeScale;
    if (shot.bound) _system->UpdateVoice(shot.voice, params);
  }
}

void AudioSource::RunDelay(float seconds) {
  if (!_main || _paused || _delay <= 0) return;
  _delay -= seconds;
  // Frame times summed in floats miss a delay's end by a hair; under half a
  // sample left is no delay.
  if (_delay <= 0.5f / AudioSystem::kLoopbackFrequency) {
    _delay = 0;
    // Reads `clip` again, so one assigned during the delay is the one that plays; a null one stops
    // the source's main sound.
    StartMain(clip.Get());
  }
}

void AudioSource::Advance(float seconds) {
  if (_paused) return;
  // At zero or negative pitch the time stands still, so no sound reaches its end here.
  const double step = pitch > 0 ? static_cast<double>(seconds) * pitch : 0.0;
  for (size_t i = 0; i < _oneShots.size();) {
    OneShot& shot = _oneShots[i];
    shot.time += step;
    const AudioClip* shotClip = shot.clip.Get();
    if (shotClip != nullptr && !AtEnd(shot.time, *shotClip)) {
      ++i;
      continue;
    }
    // `shot` refers into the vector, so its voice is given back before the erase. `i` stays put
    // because the next shot moves into its place.
    EndShot(shot);
    _oneShots.erase(_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!_main || _delay > 0) return;
  const AudioClip* current = _playing.Get();
  if (current == nullptr) {
    StopMain();
    return;
  }
  _time += step;
  if (!AtEnd(_time, *current)) return;
  // A clip without samples has length 0 and would divide by zero below.
  if (loop && current->samples() > 0) {
    const double length = current->length();
    // Removes all whole passes at once: in a 1-second clip 2.3 becomes 0.3. A time just short of
    // the end counts as a full pass, and `max` lifts the slightly negative result to 0.
    _time = std::max(0.0, _time - length * std::floor((_time + HalfSample(*current)) / length));
  } else {
    StopMain();
  }
}

}  // namespace engine
