#include "toolkit/playback/pooled_audio_manager.hpp"

#include "engine/scene/component_type.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(PooledAudioManager, "Oskavel.Tools.PooledAudioManager");
TUMBO_COMPONENT(AudioController, "Oskavel.Tools.AudioController");

void AudioPlayer::Hold() {
  engine::AudioSource* source = elements.Get();
  const engine::AudioClip* clip = source != nullptr ? source->clip.Get() : nullptr;
  lifetime = clip != nullptr ? clip->length() : 0;
  if (source != nullptr) source->Play();
  PlayerOf::Hold();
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
  auto item = std::make_shared<AudioPlayer>();
  item->elements = &source;
  item->audioId = source.gameObject().name;
  item->loop = loop;
  return item;
}

void PooledAudioManager::HookRelease(AudioPlayer& item, bool speaker) {
  engine::Handle<PooledAudioManager> self(this);
  item.onRelease.Add(this, [self, speaker](Player& released) {
    PooledAudioManager* m = self.Get();
    if (m == nullptr) return;
    auto& p = static_cast<AudioPlayer&>(released);
    if (speaker) {
      m->ReleaseSpeaker(p.audioId, p.elements);
    } else {
      m->ReleaseSound(p.audioId, p.elements);
    }
  });
}

std::shared_ptr<AudioPlayer> AudioContainer::Play(engine::Transform& obj) {
  return Play(&obj, useRandomPitch ? slider.Random() : Pitch);
}

std::shared_ptr<AudioPlayer> AudioContainer::Play(engine::Transform* obj, float pitch) {
  if (play.Clip() == nullptr) return nullptr;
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
