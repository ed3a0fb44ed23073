/*
 * Turns pooled audio sources into timed emitter items. MakeItem wraps a source, HookRelease ties
 * the item's end to this pool, and HoldItem starts playback; from then on the item counts down its
 * clip's length. On release the item stops the source and the hook hands it back.
 */
#include "toolkit/playback/global_sound_emmiter.hpp"

#include "engine/scene/component_type.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(GlobalSoundEmmiter, "Oskavel.Tools.GlobalSoundEmmiter");

void SoundContainer::Hold() {
  engine::AudioSource* source = elements.Get();
  const engine::AudioClip* clip = source != nullptr ? source->clip.Get() : nullptr;
  // Without a source or clip this is 0, so ReleaseCondition already holds, even for a looping
  // item.
  lifetime = clip != nullptr ? clip->length() : 0;
  if (source != nullptr) source->Play();
  EmitterContainer::Hold();
}

void SoundContainer::Releasing() {
  if (engine::AudioSource* source = elements.Get()) source->Stop();
}

void SoundContainer::Updating() {
  if (!loop) lifetime -= engine::Time::deltaTime();
}

void SoundContainer::Pausing() {
  if (engine::AudioSource* source = elements.Get()) source->Pause();
}

void SoundContainer::Resuming() {
  if (engine::AudioSource* source = elements.Get()) source->UnPause();
}

std::shared_ptr<SoundContainer> GlobalSoundEmmiter::MakeItem(engine::AudioSource& source, bool loop) {
  auto item = std::make_shared<SoundContainer>();
  item->elements = &source;
  item->id = source.gameObject().name;
  item->loop = loop;
  return item;
}

void GlobalSoundEmmiter::HookRelease(SoundContainer& item, bool speaker) {
  // The callback keeps a handle rather than `this`, since the item may outlive the emitter; the
  // callback then does nothing.
  engine::Handle<GlobalSoundEmmiter> self(this);
  item.onRelease.push_back([self, speaker](const std::string& id, engine::Handle<engine::AudioSource>& source) {
    GlobalSoundEmmiter* m = self.Get();
    if (m == nullptr) return;
    if (speaker) {
      m->ReleaseSpeaker(id, source);
    } else {
      m->ReleaseSound(id, source);
    }
  });
}

}  // namespace Oskavel::Tools
