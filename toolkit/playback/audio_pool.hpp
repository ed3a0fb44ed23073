#pragma once
/// `AudioPool`: the pooled audio machine, one stack of idle audio sources per
/// source template, shared by `PooledAudioManager` and `GlobalSoundEmmiter`
/// (which keep separate pools). `Self` is the scene-component singleton,
/// `Item` the tracked kind it hands out.
///
/// Initialisation loads the template "AudioPool" as `defaultSource` and every
/// template under "/AudioPools/" that carries an audio source on its root;
/// each gets one idle copy under the manager, named as its template. Without
/// "AudioPool" an error names it and plays that need the default source
/// return none; named and bank templates still work. A folder template named
/// like the default one, or like an earlier folder template, is logged and
/// skipped, so the default keeps its name and the first template of a name
/// wins.
///
/// A source is idle (in its stack, object inactive, under the manager) or
/// playing (out of the pool, active, placed or attached) until its sound
/// ends; then it goes back to the stack of its own object name. An untracked
/// sound ends after its clip's length in game time (whatever the pitch);
/// with a release condition, a looping one when the condition holds (never
/// without one) and a non-looping one at the earlier of the two. A sound
/// with no clip takes no source. A source destroyed while it plays (its
/// attach parent went) is simply not pushed back.
///
/// A tracked sound is an `Item` that plays until its lifetime ends or it is
/// aborted. A speaker plays one tracked sound at a time: a new sound on a
/// busy speaker aborts the previous one. An attached tracked sound sits at
/// its parent (local position zero).
///
/// A bank reference whose `index` is outside its bank plays nothing as a
/// clip, and counts as no bank as a source template.

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/core/coroutine_holder.hpp"
#include "toolkit/core/mono_singleton.hpp"

namespace Oskavel::Tools {

template <class Self, class Item, class ClipRef, class SourceRef>
class AudioPool : public MonoSingleton<Self> {
 public:
  /// Says when a sound may end, given its source.
  using ReleaseCondition = std::function<bool(engine::AudioSource&)>;
  /// Told the clip's instance id when an untracked sound ended.
  using WhenSoundStop = std::function<void(int)>;

  /// Resource name of the default source template.
  static constexpr const char* RESOURCE_PATH = "AudioPool";
  /// Resource folder holding the named source templates.
  static constexpr const char* RESOURCE_PATH_FOLDER = "/AudioPools/";
  /// The default source template, loaded at initialisation.
  static inline engine::Handle<engine::GameObject> defaultSource;

  using Stack = std::vector<engine::Handle<engine::AudioSource>>;
  /// Idle sources by template name; the back of each stack is taken first.
  /// Stacks are never erased (the pool remembers the last one it used).
  std::map<std::string, Stack> _pool;
  /// The templates found under `RESOURCE_PATH_FOLDER`, by name.
  std::map<std::string, engine::Handle<engine::GameObject>> _poolSource;
  /// The tracked sound now playing on each speaker, or none.
  std::map<std::string, std::shared_ptr<Item>> _speakers;

  /// Plays `clip` on a source by `with` when it names a bank entry, else on
  /// the default source; none without a clip or a source.
  static engine::AudioSource* PlaySound(engine::AudioClip* clip, const SourceRef& with, engine::Vector3 position,
                                        float pitch, ReleaseCondition releaseCondition, bool loop,
                                        WhenSoundStop whenSoundStop, engine::Transform* parent) {
    Self* self = Ready(clip);
    if (self == nullptr) return nullptr;
    return self->PlayOn(with.HasEntry() ? self->FromBank(with) : self->FromDefault(), clip, position, pitch,
                        std::move(releaseCondition), loop, std::move(whenSoundStop), parent);
  }
  /// Plays `play`'s clip on a source by `with`, else by the clip bank's
  /// `defaultPrefab`, else the default source; `speaker` is not used.
  static engine::AudioSource* PlaySound(const ClipRef& play, const SourceRef& with, engine::Vector3 position,
                                        float pitch, ReleaseCondition releaseCondition, bool loop,
                                        WhenSoundStop whenSoundStop, engine::Transform* parent,
                                        const std::string& /*speaker*/) {
    Self* self = Ready(play.Clip());
    if (self == nullptr) return nullptr;
    return self->PlayOn(self->ForBankSound(play, with), play.Clip(), position, pitch, std::move(releaseCondition),
                        loop, std::move(whenSoundStop), parent);
  }
  /// Plays `clip` on a copy of the folder template `audioSource` when there
  /// is one of that name, else on the default source.
  static engine::AudioSource* PlaySound(engine::AudioClip* clip, engine::Vector3 position, float pitch,
                                        ReleaseCondition releaseCondition, bool loop, WhenSoundStop whenSoundStop,
                                        engine::Transform* parent, const std::string& audioSource) {
    Self* self = Ready(clip);
    if (self == nullptr) return nullptr;
    engine::AudioSource* source = !audioSource.empty() && self->_poolSource.contains(audioSource)
                                      ? self->FromName(audioSource)
                                      : self->FromDefault();
    return self->PlayOn(source, clip, position, pitch, std::move(releaseCondition), loop,
                        std::move(whenSoundStop), parent);
  }
  /// The tracked play: a new item playing `play`'s clip (source as for the
  /// bank overload), on `speaker` unless it is empty; none when `play` names
  /// no clip or no source can be had.
  static std::shared_ptr<Item> PlaySound(const ClipRef& play, const SourceRef& with, engine::Vector3 position,
                                         float pitch, bool loop, engine::Transform* parent,
                                         const std::string& speaker) {
    engine::AudioClip* clip = play.Clip();
    Self* self = Ready(clip);
    if (self == nullptr) return nullptr;
    engine::AudioSource* source = self->ForBankSound(play, with);
    if (source == nullptr) return nullptr;
    Configure(*source, clip, pitch, loop);
    if (parent != nullptr) {
      source->transform().SetParent(parent, false);
      source->transform().SetLocalPosition({0, 0, 0});
    } else {
      source->transform().SetPosition(position);
    }
    std::shared_ptr<Item> item = self->MakeItem(*source, loop);
    self->HookRelease(*item, !speaker.empty());
    if (!speaker.empty()) {
      std::shared_ptr<Item>& playing = self->_speakers[speaker];
      if (playing != nullptr) playing->Abort();
      playing = item;
    }
    self->HoldItem(item);
    return item;
  }

  /// Hands out a source for a sound the caller plays itself: by `with` when
  /// it names a bank entry, else the default source; active, out of the pool
  /// and where it was, or none without a manager or a source. The caller
  /// gives it back with `ReleaseSound` under its object's name.
  static engine::AudioSource* TakeSource(const SourceRef& with) {
    Self* self = Self::Instance();
    if (self == nullptr) return nullptr;
    return with.HasEntry() ? self->FromBank(with) : self->FromDefault();
  }

  /// Puts a source back on the stack `audioId`, idle under the manager; a
  /// destroyed source is not pushed.
  void ReleaseSound(const std::string& audioId, const engine::Handle<engine::AudioSource>& source) {
    engine::AudioSource* s = source.Get();
    if (s == nullptr) return;
    s->gameObject().SetActive(false);
    s->transform().SetParent(&this->transform(), false);
    StackOf(audioId).push_back(s);
  }
  /// Clears the first speaker whose item plays `source` (the name stays),
  /// then `ReleaseSound`.
  void ReleaseSpeaker(const std::string& audioId, const engine::Handle<engine::AudioSource>& source) {
    for (auto& [name, item] : _speakers) {
      if (item != nullptr && item->elements.Get() == source.Get()) {
        item = nullptr;
        break;
      }
    }
    ReleaseSound(audioId, source);
  }

 protected:
  /// Template names are short: compared in place rather than by a library call.
  static bool SameName(const std::string& a, const std::string& b) {
    size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    for (; n >= 8; n -= 8, p += 8, q += 8) {
      uint64_t x = 0;
      uint64_t y = 0;
      std::memcpy(&x, p, 8);
      std::memcpy(&y, q, 8);
      if (x != y) return false;
    }
    for (; n > 0; --n) {
      if (*p++ != *q++) return false;
    }
    return true;
  }

  void Init() override {
    _pool.clear();
    _last = {};
    _poolSource.clear();
    _speakers.clear();
    defaultSource = Load<engine::GameObject*>([] { return engine::Resources::Load<engine::GameObject>(RESOURCE_PATH); });
    if (engine::GameObject* t = defaultSource.Get()) {
      MakeIdle(*t);
    } else {
      std::string message = "No audio source template \"";
      message.append(RESOURCE_PATH).append("\" in the resources");
      engine::Log::Error(message);
    }
    const std::string folder = std::string(RESOURCE_PATH_FOLDER).substr(1);
    const auto templates = Load<std::vector<engine::GameObject*>>(
        [&] { return engine::Resources::LoadAll<engine::GameObject>(folder); });
    for (engine::GameObject* t : templates) {
      if (t == nullptr || t->GetComponent<engine::AudioSource>() == nullptr) continue;
      const engine::GameObject* d = defaultSource.Get();
      if ((d != nullptr && t->name == d->name) || _poolSource.contains(t->name)) {
        engine::Log::Error("Audio pool template " + t->name + " skipped: its name is taken");
        continue;
      }
      _poolSource[t->name] = t;
      MakeIdle(*t);
    }
  }

 private:
  /// The stack of `name`, made when missing.
  Stack& StackOf(const std::string& name) {
    if (_last.stack == nullptr || !SameName(*_last.name, name)) Remember(_pool.try_emplace(name).first);
    return *_last.stack;
  }
  /// The stack of `name`; null when there is none.
  Stack* FindStack(const std::string& name) {
    if (_last.stack != nullptr && SameName(*_last.name, name)) return _last.stack;
    const auto it = _pool.find(name);
    if (it == _pool.end()) return nullptr;
    Remember(it);
    return &it->second;
  }
  void Remember(typename std::map<std::string, Stack>::iterator it) { _last = {&it->first, &it->second}; }

  template <class R, class F>
  static R Load(F&& load) {
    try {
      return load();
    } catch (const engine::Error& e) {
      engine::Log::Error(e.what());
      return R{};
    }
  }

  /// The manager, when `clip` is present and there is one.
  static Self* Ready(const engine::AudioClip* clip) { return clip == nullptr ? nullptr : Self::Instance(); }

  static void Configure(engine::AudioSource& source, engine::AudioClip* clip, float pitch, bool loop) {
    source.clip = clip;
    source.pitch = pitch;
    source.loop = loop;
  }

  /// A copy of `t` under the manager, named as the template; its first
  /// audio source, own or of its children depth first.
  engine::AudioSource* Copy(const engine::GameObject& t) {
    engine::GameObject* copy = engine::Instantiate(t, &this->transform());
    copy->name = t.name;
    copy->SetActive(true);
    return copy->GetComponentInChildren<engine::AudioSource>(true);
  }
  void MakeIdle(const engine::GameObject& t) {
    engine::AudioSource* source = Copy(t);
    Stack& stack = StackOf(t.name);
    if (source == nullptr) return;
    source->gameObject().SetActive(false);
    stack.push_back(source);
  }
  /// Pops a live idle source from the stack `name` and activates it.
  engine::AudioSource* Pop(const std::string& name) {
    Stack* stack = FindStack(name);
    if (stack == nullptr) return nullptr;
    while (!stack->empty()) {
      engine::AudioSource* s = stack->back().Get();
      stack->pop_back();
      if (s == nullptr) continue;
      s->gameObject().SetActive(true);
      return s;
    }
    return nullptr;
  }
  engine::AudioSource* FromDefault() {
    engine::GameObject* t = defaultSource.Get();
    if (t == nullptr) return nullptr;
    engine::AudioSource* s = Pop(t->name);
    return s != nullptr ? s : Copy(*t);
  }
  engine::AudioSource* FromBank(const SourceRef& with) {
    if (engine::AudioSource* s = Pop(with.trigger)) return s;
    engine::GameObject* t = with.Template();
    if (t == nullptr) return nullptr;
    StackOf(t->name);
    return Copy(*t);
  }
  engine::AudioSource* FromName(const std::string& name) {
    if (engine::AudioSource* s = Pop(name)) return s;
    engine::GameObject* t = _poolSource[name].Get();
    return t != nullptr ? Copy(*t) : nullptr;
  }
  engine::AudioSource* ForBankSound(const ClipRef& play, const SourceRef& with) {
    if (with.HasEntry()) return FromBank(with);
    const auto& fallback = play.item->defaultPrefab;
    return fallback.HasEntry() ? FromBank(fallback) : FromDefault();
  }

  /// The stack used last, found again without a lookup.
  struct {
    const std::string* name = nullptr;
    Stack* stack = nullptr;
  } _last;

  engine::AudioSource* PlayOn(engine::AudioSource* source, engine::AudioClip* clip, engine::Vector3 position,
                              float pitch, ReleaseCondition releaseCondition, bool loop, WhenSoundStop whenSoundStop,
                              engine::Transform* parent) {
    if (source == nullptr) return nullptr;
    Configure(*source, clip, pitch, loop);
    if (parent != nullptr) {
      source->transform().SetParent(parent, false);
      source->transform().SetLocalPosition(position);
    } else {
      source->transform().SetPosition(position);
    }
    CoroutineHolder::HoldCoroutine(
        Release(static_cast<Self*>(this), source, clip, std::move(releaseCondition), loop, std::move(whenSoundStop)));
    return source;
  }

  static engine::Routine Release(engine::Handle<Self> manager, engine::Handle<engine::AudioSource> source,
                                 engine::Handle<engine::AudioClip> clip, ReleaseCondition releaseCondition, bool loop,
                                 WhenSoundStop whenSoundStop) {
    if (engine::AudioSource* s = source.Get(); s != nullptr && clip.Get() != nullptr) {
      s->Play();
      // The awaiters are named: GCC destroys a temporary awaiter holding a
      // std::function twice.
      if (loop || releaseCondition) {
        const float end = loop ? std::numeric_limits<float>::infinity() : engine::Time::time() + clip->length();
        engine::WaitUntil ended{[source, releaseCondition, end] {
          engine::AudioSource* live = source.Get();
          return live == nullptr || engine::Time::time() >= end || (releaseCondition && releaseCondition(*live));
        }};
        co_await ended;
      } else {
        co_await engine::WaitForSeconds{clip->length()};
      }
    }
    // A source with no clip goes straight back, so none leaks out silent.
    Self* m = manager.Get();
    engine::AudioSource* s = source.Get();
    if (m == nullptr || s == nullptr) co_return;
    s->Stop();
    m->ReleaseSound(s->gameObject().name, s);
    if (whenSoundStop && clip.Get() != nullptr) whenSoundStop(clip->GetInstanceID());
  }
};

}  // namespace Oskavel::Tools
