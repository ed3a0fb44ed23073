/*
 * Plays sounds from editor-set entries through GlobalSoundEmmiter. SoundEmitter::Play chooses
 * indices by mode and hands them to PlayAudioClipAtIndex, which starts the entry and keeps the
 * returned container in containers. When that sound is released, its callback reaches Released,
 * which takes it off the list; Pause, Resume and Abort act on what is still there. Sounds started
 * from a bare clip are not tracked, so those three calls do not reach them.
 */
#include "toolkit/playback/sound_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/component_type.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(SoundEmitter, "Oskavel.Tools.SoundEmitter");
TUMBO_COMPONENT(RemoteSoundEmmiter, "Oskavel.Tools.RemoteSoundEmmiter");

namespace {

/// `t` bounced over [0, last]: 0, 1, …, last, last − 1, …, 0, 1, ….
int PingPong(int t, int last) {
  // A single entry gives last = 0 and a period of 0, which would divide by zero below.
  if (last <= 0) return 0;
  const int period = 2 * last;
  // The second remainder lifts negative values into range. With last = 3 the period is 6: t = 4
  // gives 4 and folds back to 2, and t = -1 gives 5 and folds back to 1.
  const int m = ((t % period) + period) % period;
  return m <= last ? m : period - m;
}

}  // namespace

void PlayAudio::Describe(engine::Fields<PlayAudio>& f) {
  f.Add("_name", &PlayAudio::_name).Add("speaker", &PlayAudio::speaker);
  f.Add("play", &PlayAudio::play).Add("with", &PlayAudio::with);
  f.Add("useRandomPitch", &PlayAudio::useRandomPitch).Add("slider", &PlayAudio::slider);
  f.Add("attachToObject", &PlayAudio::attachToObject).Add("loop", &PlayAudio::loop);
}

std::shared_ptr<SoundContainer> PlayAudio::Play(engine::Vector3 pos, engine::GameObject* obj) {
  if (!play.HasEntry()) return nullptr;
  return GlobalSoundEmmiter::PlaySound(play, with, pos, DrawPitch(), loop, Parent(obj), speaker);
}

std::shared_ptr<SoundContainer> PlayAudio::PlayAtGameObjectPosition(engine::GameObject* obj) {
  return Play(obj != nullptr ? obj->transform().position() : engine::Vector3{0, 0, 0}, obj);
}

void PlayAudio::PlayAudioClip(engine::AudioClip* clip, engine::Vector3 /*pos*/, engine::GameObject* obj) {
  const auto source =
      GlobalSoundEmmiter::PlaySound(clip, with, {0, 0, 0}, DrawPitch(), nullptr, loop, nullptr, Parent(obj));
  static_cast<void>(source);
}

void SoundEmitter::Describe(engine::Fields<SoundEmitter>& f) {
  f.Add("playMode", &SoundEmitter::playMode).Add("resource", &SoundEmitter::resource);
  f.Add("positionPlay", &SoundEmitter::positionPlay);
}

void SoundEmitter::Play() {
  const int n = static_cast<int>(resource.size());
  if (n == 0) return;
  switch (playMode) {
    case Mode::Random:
      PlayAudioClipAtIndex(engine::Random::Range(0, n));
      break;
    case Mode::PingPong:
      // The counter itself is not folded and keeps growing; PingPong maps it to an index, and the
      // direction of travel follows from its value.
      ++positionPlay;
      PlayAudioClipAtIndex(PingPong(positionPlay, n - 1));
      break;
    case Mode::Clamp:
      PlayAudioClipAtIndex(std::clamp(positionPlay, 0, n - 1));
      ++positionPlay;
      break;
    case Mode::Loop:
      // Adding n keeps a negative start in range: with n = 3, a position of 2 becomes 0 and -5
      // becomes 2.
      positionPlay = ((positionPlay + 1) % n + n) % n;
      PlayAudioClipAtIndex(positionPlay);
      break;
    case Mode::All:
      // n fixes the entries at the start, so ones added meanwhile are not played, and the second
      // test stops the loop if the list shrinks.
      for (int i = 0; i < n && i < static_cast<int>(resource.size()); ++i) PlayAudioClipAtIndex(i);
      break;
    case Mode::Position:
      PlayAudioClipAtIndex(std::clamp(positionPlay, 0, n - 1));
      break;
  }
}

void SoundEmitter::PlayAudioClip(const std::string& audioName) {
  // The first entry with the name wins; later duplicates are not reached.
  for (size_t i = 0; i < resource.size(); ++i) {
    if (resource[i].name() == audioName) {
      PlayAudioClipAtIndex(static_cast<int>(i));
      return;
    }
  }
}

void SoundEmitter::PlayAudioClipAtIndex(int audioIndex) {
  if (audioIndex < 0 || audioIndex >= static_cast<int>(resource.size())) return;
  std::shared_ptr<SoundContainer> item =
      resource[static_cast<size_t>(audioIndex)].Play(transform().position(), &gameObject());
  if (item == nullptr) return;
  // The sound can outlast this emitter, so the callback goes through a handle and does nothing
  // once the emitter is destroyed.
  engine::Handle<SoundEmitter> self(this);
  item->onRelease.push_back([self](const std::string&, engine::Handle<engine::AudioSource>& source) {
    if (SoundEmitter* emitter = self.Get()) emitter->Released(source.Get());
  });
  containers.push_back(std::move(item));
}

void SoundEmitter::PlayAudioClip_Single(engine::AudioClip* clip) {
  if (positionPlay >= 0 && positionPlay < static_cast<int>(resource.size())) {
    resource[static_cast<size_t>(positionPlay)].PlayAudioClip(clip, transform().position(), &gameObject());
    return;
  }
  const auto source =
      GlobalSoundEmmiter::PlaySound(clip, transform().position(), 1, nullptr, false, nullptr, nullptr, "");
  static_cast<void>(source);
}

void SoundEmitter::Pause() {
  // Goes over a copy, as do Resume and Abort: a call that releases a sound leads to Released,
  // which erases from containers and would invalidate the iteration. The copied pointers also keep
  // the items alive until the loop ends.
  for (const auto& item : std::vector(containers)) item->Pause();
}

void SoundEmitter::Resume() {
  for (const auto& item : std::vector(containers)) item->Resume();
}

void SoundEmitter::Abort() {
  for (const auto& item : std::vector(containers)) item->Abort();
}

void SoundEmitter::Released(const engine::AudioSource* source) {
  // Matches by audio source, since that is what the release callback passes on. Erasing keeps the
  // remaining sounds in start order, and a source that is not listed changes nothing.
  const auto it = std::find_if(containers.begin(), containers.end(),
                               [source](const auto& item) { return item->elements.Get() == source; });
  if (it != containers.end()) containers.erase(it);
}

void RemoteSoundEmmiter::Describe(engine::Fields<RemoteSoundEmmiter>& f) {
  f.Add("resource", &RemoteSoundEmmiter::resource).Add("preventRepeat", &RemoteSoundEmmiter::preventRepeat);
}

void RemoteSoundEmmiter::PlayAudioBank() {
  // The returned container is not kept, and _lastClipID stays as it was, so preventRepeat has no
  // effect on this path.
  const auto item = resource.Play(transform().position(), &gameObject());
  static_cast<void>(item);
}

void RemoteSoundEmmiter::PlayAudio3D(engine::AudioClip* clip) {
  if (clip == nullptr) return;
  if (preventRepeat && clip->GetInstanceID() == _lastClipID) return;
  const auto source =
      GlobalSoundEmmiter::PlaySound(clip, transform().position(), 1, nullptr, false, nullptr, nullptr, "");
  static_cast<void>(source);
  // Recorded even with preventRepeat off, so switching it on later already blocks the last clip.
  // With it on, requests A, A, B, A play A, B, A.
  _lastClipID = clip->GetInstanceID();
}

}  // namespace Oskavel::Tools
