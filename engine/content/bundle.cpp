/*
 * Turns a block of bundle bytes into templates, textures, sounds and data assets, and gathers a
 * folder's files as input for writing one. `Open` hands the new bundle to a list attached to the
 * world, which owns it. The constructor parses the index; from then on `Bytes` cuts each entry's
 * span out of the one buffer. The loaders share a path: look in the cache, check the extension,
 * decode, store. A decode that throws therefore leaves nothing cached. `Unload` destroys what was
 * made in the world, then takes the bundle off the list, which ends its life.
 */
#include "engine/content/bundle.hpp"

#include <algorithm>

#include "engine/content/content_json.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/error.hpp"
#include "engine/platform/whole_file.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/world.hpp"

namespace engine {

namespace {

// The bundles a world holds; they end with it.
struct OpenBundles {
  explicit OpenBundles(World&) {}
  // Held by pointer, so the `AssetBundle*` that `Open` gave out stays valid when the vector grows.
  std::vector<std::unique_ptr<AssetBundle>> bundles;
};

// Case counts, and the name must be longer than the extension: "a.png" matches ".png", while
// "a.PNG" and a bare ".png" do not.
bool EndsWith(const std::string& name, const char* extension) {
  const std::string_view e(extension);
  return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
}

}  // namespace

std::vector<BundleInput> ReadBundleFolder(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) throw Error(folder.string() + ": not a folder");
  std::vector<BundleInput> inputs;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    const std::string name = item.path().lexically_relative(folder).generic_string();
    // One refused name, such as a hidden file's, fails the whole folder instead of being skipped.
    if (!IsBundleEntryName(name)) throw Error(item.path().string() + ": not a bundle entry name");
    BundleInput in{name, ReadWholeFile(item.path())};
    // Parsed only to find errors early; the result is dropped and the file's bytes go in
    // unchanged.
    if (EndsWith(name, ".prefab") || EndsWith(name, ".json")) {
      (void)ParseContentJson(item.path(), std::string(in.bytes.begin(), in.bytes.end()));
    }
    inputs.push_back(std::move(in));
  }
  // Directory iteration has no fixed order; sorting gives the same folder the same entry order
  // each time.
  std::sort(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return inputs;
}

AssetBundle* AssetBundle::Open(World& world, const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(file);
  } catch (const Error& e) {
    throw Error("asset bundle " + file.string() + ": " + e.what());
  }
  return Open(world, file.filename().string(), std::move(bytes));
}

AssetBundle* AssetBundle::Open(World& world, std::string name, std::vector<uint8_t> bytes) {
  // Built before it is listed, so a malformed index throws here and leaves the world's list as it
  // was.
  auto bundle = std::make_unique<AssetBundle>(world, std::move(name), std::move(bytes));
  AssetBundle* raw = bundle.get();
  world.Attachment<OpenBundles>().bundles.push_back(std::move(bundle));
  return raw;
}

std::vector<AssetBundle*> AssetBundle::AllOpen(World& world) {
  std::vector<AssetBundle*> out;
  for (const auto& b : world.Attachment<OpenBundles>().bundles) out.push_back(b.get());
  return out;
}

AssetBundle::AssetBundle(World& world, std::string name, std::vector<uint8_t> bytes)
    : _world(world), _name(std::move(name)), _bytes(std::move(bytes)) {
  for (BundleEntry& e : ReadBundleIndex(_bytes, _name)) {
    _names.push_back(e.name);
    // The pair builds its key before its value, so the name is copied before the move empties `e`.
    _entries.emplace(e.name, std::move(e));
  }
}

AssetBundle::~AssetBundle() = default;

std::span<const uint8_t> AssetBundle::Bytes(const std::string& entry) const {
  const auto it = _entries.find(entry);
  if (it == _entries.end()) throw Error("asset bundle " + _name + " has no entry \"" + entry + "\"");
  // The range was checked by `ReadBundleIndex`, so it lies inside `_bytes`. The span is a view and
  // ends with the bundle.
  return std::span<const uint8_t>(_bytes).subspan(it->second.offset, it->second.size);
}

void AssetBundle::Expect(const std::string& entry, std::initializer_list<const char*> extensions) const {
  for (const char* e : extensions) {
    if (EndsWith(entry, e)) return;
  }
  std::string list;
  for (const char* e : extensions) list += (list.empty() ? "" : ", ") + std::string(e);
  throw Error("asset bundle " + _name + ": entry \"" + entry + "\" is not a " + list + " entry");
}

GameObject* AssetBundle::LoadTemplate(const std::string& entry) {
  // An entry whose handle no longer holds an object is loaded again, and its slot overwritten
  // below.
  if (auto it = _templates.find(entry); it != _templates.end() && it->second) return it->second.Get();
  Expect(entry, {".prefab"});
  const auto bytes = Bytes(entry);
  GameObject* root = LoadTemplateText(_world, std::string(bytes.begin(), bytes.end()), Origin(entry));
  _templates[entry] = root;
  return root;
}

GameObject* AssetBundle::Instantiate(const std::string& entry, Transform* parent) {
  GameObject* copy = _world.Instantiate(*LoadTemplate(entry), parent);
  // Drops handles of copies that are gone, so the list does not grow with every copy ever made.
  std::erase_if(_instances, [](const Handle<GameObject>& h) { return !h; });
  _instances.emplace_back(copy);
  return copy;
}

std::shared_ptr<Texture2D> AssetBundle::LoadTexture(const std::string& entry) {
  if (auto it = _textures.find(entry); it != _textures.end()) return it->second;
  Expect(entry, {".png"});
  const auto bytes = Bytes(entry);
  auto texture = std::make_shared<Texture2D>(Bitmap::DecodePng(bytes.data(), bytes.size(), Origin(entry)));
  // "icons/sword.png" gives the name "sword".
  texture->name = std::filesystem::path(entry).stem().string();
  _textures[entry] = texture;
  return texture;
}

AudioClip* AssetBundle::LoadAudioClip(const std::string& entry) {
  if (auto it = _sounds.find(entry); it != _sounds.end()) return it->second.get();
  Expect(entry, {".wav", ".ogg", ".flac"});
  auto clip = AudioClip::Decode(Bytes(entry), std::filesystem::path(entry).stem().string(), Origin(entry));
  // Decoding has finished before the slot is created, so a failure cannot leave a null clip for
  // the next call to return.
  return (_sounds[entry] = std::move(clip)).get();
}

ScriptableObject* AssetBundle::LoadData(const std::string& entry) {
  if (auto it = _data.find(entry); it != _data.end()) return it->second.get();
  Expect(entry, {".json"});
  const auto bytes = Bytes(entry);
  const nlohmann::json root = ParseContentJson(Origin(entry), std::string(bytes.begin(), bytes.end()));
  auto asset = LoadDataAsset(_world, root, Origin(entry), std::filesystem::path(entry).stem().string());
  return (_data[entry] = std::move(asset)).get();
}

void AssetBundle::Unload(bool destroyInstances) {
  if (destroyInstances) {
    for (const Handle<GameObject>& h : _instances) {
      if (GameObject* o = h.Get()) _world.Destroy(o);
    }
  }
  for (const auto& [entry, t] : _templates) {
    if (GameObject* o = t.Get()) _world.Destroy(o);
  }
  auto& open = _world.Attachment<OpenBundles>().bundles;
  // A bundle constructed without `Open` is not in the list; nothing is erased then, and its owner
  // still has to free it.
  const auto it = std::find_if(open.begin(), open.end(), [&](const auto& b) { return b.get() == this; });
  // Must stay the last step: no member may be touched after it.
  if (it != open.end()) open.erase(it);  // deletes this
}

}  // namespace engine
