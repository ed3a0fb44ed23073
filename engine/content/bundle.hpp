#pragma once
/// `AssetBundle`: a bundle file (bundle_format.hpp, docs/asset_bundles.md)
/// opened in a world. The bytes stay in memory; assets are made from them on
/// first use and kept until `Unload`. What an entry is follows its name's
/// extension:
/// - ".prefab": an object template, read by the scene loader exactly as a
///   template file (scene_loader.hpp), so an unknown component type, key or
///   field, or a malformed value, throws ContentError naming
///   "<bundle>:<entry>" and the JSON pointer. Its "template" copies and
///   "asset:" references reach the world's content, never code;
/// - ".json": a data asset (resources.hpp: the root names a registered
///   type), checked the same way;
/// - ".png": a texture; ".wav", ".ogg", ".flac": a sound;
/// - anything else (videos, text): bytes only (`Bytes`).
/// A bundle is data only: loading one can make objects, textures, sounds
/// and data assets of registered types, and nothing else.
///
///     engine::AssetBundle* bundle = engine::AssetBundle::Open(world, cache / "item");
///     for (const std::string& name : bundle->names()) ...
///     engine::GameObject* item = bundle->Instantiate("Item.prefab", parent);
///     bundle->Unload(true);
///
/// Bundles belong to their world: `Open` returns one that lives until
/// `Unload` or the end of the world.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/content/bundle_format.hpp"
#include "engine/content/scriptable_object.hpp"
#include "engine/core/handle.hpp"

namespace engine {

class World;
class GameObject;
class Transform;
class Texture2D;

/// The entries for a bundle of `folder` (what `tumbo-bundle` writes): every
/// regular file under it, named by its "/"-separated path relative to it, in
/// byte order of the names. Throws Error for a name `IsBundleEntryName`
/// refuses and ContentError for malformed JSON in a ".prefab" or ".json" file.
[[nodiscard]] std::vector<BundleInput> ReadBundleFolder(const std::filesystem::path& folder);

class AssetBundle {
 public:
  /// Reads a bundle file whose name (the file name) is the bundle's name.
  /// A missing or unreadable file throws Error naming it; a malformed one
  /// throws ContentError naming it and the place (bundle_format.hpp).
  static AssetBundle* Open(World& world, const std::filesystem::path& file);
  /// A bundle from bytes held in memory (a finished download); `name` is its
  /// name in errors.
  static AssetBundle* Open(World& world, std::string name, std::vector<uint8_t> bytes);

  [[nodiscard]] const std::string& name() const { return _name; }
  /// Entry names in file order.
  [[nodiscard]] const std::vector<std::string>& names() const { return _names; }
  [[nodiscard]] bool Contains(const std::string& entry) const { return _entries.contains(entry); }
  /// The bytes of an entry; throws Error naming the bundle when there is none.
  [[nodiscard]] std::span<const uint8_t> Bytes(const std::string& entry) const;

  /// The object template of a ".prefab" entry (loaded once); throws as above.
  GameObject* LoadTemplate(const std::string& entry);
  /// A copy of the template, woken, under `parent` (the active scene's root
  /// if none).
  GameObject* Instantiate(const std::string& entry, Transform* parent = nullptr);
  std::shared_ptr<Texture2D> LoadTexture(const std::string& entry);
  AudioClip* LoadAudioClip(const std::string& entry);
  ScriptableObject* LoadData(const std::string& entry);

  /// Destroys the templates, sounds and data assets made from the bundle and
  /// frees it (the pointer is then invalid); with `destroyInstances`, the
  /// live copies made by `Instantiate` are destroyed too. Textures live on
  /// while something holds them.
  void Unload(bool destroyInstances);

  /// The bundles open in `world`, in opening order.
  [[nodiscard]] static std::vector<AssetBundle*> AllOpen(World& world);

  AssetBundle(World& world, std::string name, std::vector<uint8_t> bytes);
  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

 private:
  [[nodiscard]] std::string Origin(const std::string& entry) const { return _name + ":" + entry; }
  void Expect(const std::string& entry, std::initializer_list<const char*> extensions) const;

  World& _world;
  std::string _name;
  std::vector<uint8_t> _bytes;
  std::vector<std::string> _names;
  std::map<std::string, BundleEntry, std::less<>> _entries;
  std::map<std::string, Handle<GameObject>> _templates;
  std::map<std::string, std::shared_ptr<Texture2D>> _textures;
  std::map<std::string, std::unique_ptr<AudioClip>> _sounds;
  std::map<std::string, std::unique_ptr<ScriptableObject>> _data;
  std::vector<Handle<GameObject>> _instances;
};

}  // namespace engine
