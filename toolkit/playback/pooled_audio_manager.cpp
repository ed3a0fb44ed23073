/*
 * Plays sounds on pooled sources and steps their players from a single runner task. An item goes
 * through MakeItem, HookRelease and HoldItem; Track then lists it and registers the task if
 * needed. StepPlayers walks the list, and a player that ends is untracked, gives its source back,
 * tells its listeners and is retired for reuse. `_slot` must match the player's index in
 * `_players`, which is why removal during a walk leaves a hole that Squeeze closes later.
 */
#include "toolkit/playback/pooled_audio_manager.hpp"

#include "engine/scene/component_type.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(PooledAudioManager, "Oskavel.Tools.PooledAudioManager");
TUMBO_COMPONENT(AudioController, "Oskavel.Tools.AudioController");

void AudioPlayer::Start() {
  engine::AudioSource* source = elements.Get();
  const engine::AudioClip* clip = source != nullptr ? source->clip.Get() : nullptr;
  // A player without a clip gets 0 and ends at its first step, even when looping, because
  // ReleaseCondition reads only the lifetime.
  lifetime = clip != nullptr ? clip->length() : 0;
  if (source != nullptr) source->Play();
}

void AudioPlayer::Hold() {
  Start();
  if (PooledAudioManager* m = _manager.Get())
    m->Track(std::static_pointer_cast<AudioPlayer>(shared_from_this()));
}

void AudioPlayer::ReleasePoolable() {
  // Untrack returns null for a player that is not tracked, and Retire ignores null, so a repeated
  // call does nothing.
  if (PooledAudioManager* m = _manager.Get()) m->Retire(m->Untrack(*this));
}

bool AudioPlayer::Step() {
  try {
    if (Continues<AudioPlayer>()) return true;
    Releasing();
  } catch (...) {
    // Ends the player, as below.
  }
  return false;
}

void AudioPlayer::Releasing() {
  if (engine::AudioSource* source = elements.Get()) source->Stop();
}

void AudioPlayer::Updating() {
  if (!loop) lifetime -= engine::Time::deltaTime();
}

void AudioPlayer::Pausing() {
  if (engine::AudioSource* source = elements.Get()) source->Pause();
}

void AudioPlayer::Resuming() {
  if (engine::AudioSource* source = elements.Get()) source->UnPause();
}

std::shared_ptr<AudioPlayer> PooledAudioManager::MakeItem(engine::AudioSource& source, bool loop) {
  std::shared_ptr<AudioPlayer> item;
  // A count of 1 means only the ring still holds the player. Just the oldest is tested: if
  // somebody holds it, a new player is made even when younger ones are free.
  if (_retiredCount > 0 && _retired[_retiredHead].use_count() == 1) {
    item = std::move(_retired[_retiredHead]);
    _retiredHead = (_retiredHead + 1) % kRetired;
    --_retiredCount;
    // Back to a new player's state.
    if (!item->onRelease.empty()) item->onRelease = {};
    item->controllerId.clear();
    item->lifetime = 0;
    item->abort = false;
    item->pause = false;
    item->_manager = nullptr;
    // `_slot` needs no reset, as Untrack set it to −1 before the player was retired; `loop` is
    // assigned below.
    item->_speaker = false;
  } else {
    item = std::make_shared<AudioPlayer>();
  }
  item->elements = &source;
  // Players are mostly handed out again on the pool they played on.
  if (const std::string& name = source.gameObject().name; !SameName(item->audioId, name)) item->audioId = name;
  item->loop = loop;
  return item;
}

void PooledAudioManager::HoldItem(const std::shared_ptr<AudioPlayer>& item) {
  item->Start();
  Track(item);
}

void PooledAudioManager::HookRelease(AudioPlayer& item, bool speaker) {
  item._manager = this;
  item._speaker = speaker;
}

Poolable PooledAudioManager::Task() {
  Poolable task(this, &PooledAudioManager::StepPlayers);
  // Set here, so that no controller's scope names itself instead.
  task.requester = this;
  return task;
}

void PooledAudioManager::Track(const std::shared_ptr<AudioPlayer>& item) {
  // A player already in the list keeps its place, so holding it again restarts the sound without
  // stepping it twice per frame.
  if (item->_slot >= 0) return;
  item->_slot = static_cast<int>(_players.size());
  _players.push_back(item);
  // The runner may have been made again since: holding starts its dispatch.
  if (!_stepping || !CoroutineHolder::running()) {
    CoroutineHolder::HoldPoolable(Task());
    _stepping = true;
  }
}

std::shared_ptr<AudioPlayer> PooledAudioManager::Untrack(AudioPlayer& item) {
  if (item._slot < 0) return nullptr;
  std::shared_ptr<AudioPlayer>& place = _players[static_cast<size_t>(item._slot)];
  std::shared_ptr<AudioPlayer> out = std::move(place);
  // A walk goes by index, so moving the last player into this place could make the walk skip it.
  // The hole is only counted here.
  if (_walking) {
    ++_emptySlots;
  } else {
    // `place` is already empty after the move above, so for the last player the `_slot` write
    // would go through null. Otherwise the last one fills the gap: removing A from [A, B, C]
    // leaves [C, B], with C at slot 0.
    if (&place != &_players.back()) {
      place = std::move(_players.back());
      place->_slot = item._slot;
    }
    _players.pop_back();
  }
  item._slot = -1;
  return out;
}

void PooledAudioManager::Retire(std::shared_ptr<AudioPlayer>&& item) {
  if (item == nullptr) return;
  if (_retired.empty()) _retired.resize(kRetired);
  // When full, the oldest gives way.
  _retired[(_retiredHead + _retiredCount) % kRetired] = std::move(item);
  // In a full ring the write position equals the head: with head 5 and count 256, place 5 was just
  // overwritten, so the head moves to 6, the next oldest.
  if (_retiredCount == kRetired) {
    _retiredHead = (_retiredHead + 1) % kRetired;
  } else {
    ++_retiredCount;
  }
}

void PooledAudioManager::Squeeze() {
  if (_emptySlots == 0 || _walking) return;
  std::erase(_players, nullptr);
  // Erasing holes shifts later players down, so their slots are renumbered: [A, empty, C] becomes
  // [A, C] and C goes from slot 2 to 1.
  for (size_t i = 0; i < _players.size(); ++i) _players[i]->_slot = static_cast<int>(i);
  _emptySlots = 0;
}

void PooledAudioManager::End(AudioPlayer& item) {
  if (item._speaker) {
    ReleaseSpeaker(item.audioId, item.elements);
  } else {
    ReleaseSound(item.audioId, item.elements);
  }
  try {
    item.onRelease.Invoke(item);
  } catch (...) {
    // A failing listener does not stop the other players.
  }
}

bool PooledAudioManager::StepPlayers() {
  _walking = true;
  // Players started during the walk are stepped in it too.
  for (size_t i = 0; i < _players.size(); ++i) {
    AudioPlayer* p = _players[i].get();
    if (p == nullptr || p->Step()) continue;
    if (p->_slot < 0) continue;  // taken back during its own step
    // `last` keeps the player alive through End, since the list no longer holds it. Untracking
    // first also means a listener that calls ReleasePoolable does not retire the player a second
    // time.
    std::shared_ptr<AudioPlayer> last = Untrack(*p);
    End(*p);
    Retire(std::move(last));
  }
  // This must be cleared before Squeeze, which returns at once during a walk.
  _walking = false;
  Squeeze();
  // With no players left the task ends, and the cleared flag makes the next Track register it
  // again.
  _stepping = !_players.empty();
  return _stepping;
}

void PooledAudioManager::Deinit() {
  // A later manager may take this one's address: its task must not look registered.
  CoroutineHolder::ReleasePoolable(Task());
  _stepping = false;
}

std::shared_ptr<AudioPlayer> AudioContainer::Play(engine::Transform& obj) {
  return Play(&obj, useRandomPitch ? slider.Random() : Pitch);
}

std::shared_ptr<AudioPlayer> AudioContainer::Play(engine::Transform* obj, float pitch) {
  // Returns before a source is requested from the pool, so callers must expect null.
  if (play.Clip() == nullptr) return nullptr;
  // Without an object the sound plays at the origin.
  const engine::Vector3 position = obj != nullptr ? obj->position() : engine::Vector3{0, 0, 0};
  return PooledAudioManager::PlaySound(play, with, position, pitch, loop, attachToObject ? obj : nullptr,
                                       useSpeaker ? speaker.value : std::string());
}

void AudioContainer::Describe(engine::Fields<AudioContainer>& f) {
  f.Inherit<Container<AudioPlayer>>();
  f.Add("speaker", &AudioContainer::speaker).Add("useSpeaker", &AudioContainer::useSpeaker);
  f.Add("play", &AudioContainer::play).Add("with", &AudioContainer::with);
  f.Add("useRandomPitch", &AudioContainer::useRandomPitch).Add("slider", &AudioContainer::slider);
  f.Add("attachToObject", &AudioContainer::attachToObject).Add("loop", &AudioContainer::loop);
}

}  // namespace Oskavel::Tools
