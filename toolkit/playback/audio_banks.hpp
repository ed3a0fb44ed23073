#pragma once
/// Sound banks: data assets listing clips and source templates, and the
/// references that pick one entry of a bank by name.
///
/// Two families share the shape: `AudioClipBank`/`AudioSourceBank` for the
/// controller-driven audio (`PooledAudioManager`), `ClipBank`/`SourceBank`
/// for the emitter-driven audio (`GlobalSoundEmmiter`). A reference made in
/// code with its bank set looks its name up; one loaded from a file keeps the
/// stored `index`. `Clip()` and `Template()` read the entry at `index`, and
/// none when the bank is missing or `index` is outside its list.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/handle.hpp"
#include "engine/scene/game_object.hpp"
#include "toolkit/core/data_enum.hpp"
#include "toolkit/core/scriptable_override.hpp"

namespace Oskavel::Tools {

namespace detail {

/// A bank of source templates: object templates carrying an audio source.
template <class Self>
class SourceBankOf : public ScriptableOverride<Self> {
 public:
  std::vector<engine::Handle<engine::GameObject>> audioSources;

  static void Describe(engine::Fields<SourceBankOf>& f) {
    f.template Inherit<ScriptableOverride<Self>>();
    f.Add("audioSources", &SourceBankOf::audioSources);
  }
};

/// A reference to one source template of a bank, by object name.
template <class Bank>
class SourceRefOf : public Property::DataEnum<Bank> {
 public:
  SourceRefOf() = default;
  SourceRefOf(Bank* bank, std::string name) : Property::DataEnum<Bank>(bank, std::move(name)) {
    if (bank != nullptr) {
      this->index = this->IndexOf(bank->audioSources, [](const engine::Handle<engine::GameObject>& t) {
        return t ? t->name : std::string();
      });
    }
  }
  /// The bank is present and `index` is inside its list.
  [[nodiscard]] bool HasEntry() const {
    const Bank* bank = this->item.Get();
    return bank != nullptr && this->index >= 0 && this->index < static_cast<int>(bank->audioSources.size());
  }
  /// The template at `index`, or none.
  [[nodiscard]] engine::GameObject* Template() const {
    return HasEntry() ? this->item->audioSources[static_cast<size_t>(this->index)].Get() : nullptr;
  }

  static void Describe(engine::Fields<SourceRefOf>& f) { f.template Inherit<Property::DataEnum<Bank>>(); }
};

/// A bank of clips with the source template to use when a sound names none.
template <class Self, class SourceRef>
class ClipBankOf : public ScriptableOverride<Self> {
 public:
  SourceRef defaultPrefab;
  std::vector<engine::Handle<engine::AudioClip>> audioClips;

  static void Describe(engine::Fields<ClipBankOf>& f) {
    f.template Inherit<ScriptableOverride<Self>>();
    f.Add("defaultPrefab", &ClipBankOf::defaultPrefab).Add("audioClips", &ClipBankOf::audioClips);
  }
};

/// A reference to one clip of a bank, by clip name.
template <class Bank>
class ClipRefOf : public Property::DataEnum<Bank> {
 public:
  ClipRefOf() = default;
  ClipRefOf(Bank* bank, std::string name) : Property::DataEnum<Bank>(bank, std::move(name)) {
    if (bank != nullptr) {
      this->index = this->IndexOf(bank->audioClips, [](const engine::Handle<engine::AudioClip>& c) {
        return c ? c->name() : std::string();
      });
    }
  }
  /// The bank is present and `index` is inside its clips.
  [[nodiscard]] bool HasEntry() const {
    const Bank* bank = this->item.Get();
    return bank != nullptr && this->index >= 0 && this->index < static_cast<int>(bank->audioClips.size());
  }
  /// The clip at `index`, or none.
  [[nodiscard]] engine::AudioClip* Clip() const {
    return HasEntry() ? this->item->audioClips[static_cast<size_t>(this->index)].Get() : nullptr;
  }

  static void Describe(engine::Fields<ClipRefOf>& f) { f.template Inherit<Property::DataEnum<Bank>>(); }
};

}  // namespace detail

class AudioSourceBank : public detail::SourceBankOf<AudioSourceBank> {
 public:
  static void Describe(engine::Fields<AudioSourceBank>& f) {
    f.Inherit<detail::SourceBankOf<AudioSourceBank>>();
  }
  void Init() override {}
};

class DataEnum_AudioSourceBank : public detail::SourceRefOf<AudioSourceBank> {
 public:
  using SourceRefOf::SourceRefOf;
  static void Describe(engine::Fields<DataEnum_AudioSourceBank>& f) {
    f.Inherit<detail::SourceRefOf<AudioSourceBank>>();
  }
};

class AudioClipBank : public detail::ClipBankOf<AudioClipBank, DataEnum_AudioSourceBank> {
 public:
  static void Describe(engine::Fields<AudioClipBank>& f) {
    f.Inherit<detail::ClipBankOf<AudioClipBank, DataEnum_AudioSourceBank>>();
  }
  void Init() override {}
};

class DataEnum_AudioClipBank : public detail::ClipRefOf<AudioClipBank> {
 public:
  using ClipRefOf::ClipRefOf;
  static void Describe(engine::Fields<DataEnum_AudioClipBank>& f) {
    f.Inherit<detail::ClipRefOf<AudioClipBank>>();
  }
};

class SourceBank : public detail::SourceBankOf<SourceBank> {
 public:
  static void Describe(engine::Fields<SourceBank>& f) { f.Inherit<detail::SourceBankOf<SourceBank>>(); }
  void Init() override {}
};

class DataEnum_SourceBank : public detail::SourceRefOf<SourceBank> {
 public:
  using SourceRefOf::SourceRefOf;
  static void Describe(engine::Fields<DataEnum_SourceBank>& f) { f.Inherit<detail::SourceRefOf<SourceBank>>(); }
};

class ClipBank : public detail::ClipBankOf<ClipBank, DataEnum_SourceBank> {
 public:
  static void Describe(engine::Fields<ClipBank>& f) {
    f.Inherit<detail::ClipBankOf<ClipBank, DataEnum_SourceBank>>();
  }
  void Init() override {}
};

class DataEnum_ClipBank : public detail::ClipRefOf<ClipBank> {
 public:
  using ClipRefOf::ClipRefOf;
  static void Describe(engine::Fields<DataEnum_ClipBank>& f) { f.Inherit<detail::ClipRefOf<ClipBank>>(); }
};

}  // namespace Oskavel::Tools
