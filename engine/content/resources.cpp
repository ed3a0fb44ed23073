/*
 * Loads the files under a world's `resources` folder by their path without extension, and keeps
 * the registry of data-asset types. The folder is scanned once, on first need, into sorted lists;
 * loads then go through a cache, those lists and the file. JSON with a "type" key goes to
 * `LoadDataAsset`, which looks the type up in the registry and fills its fields; other JSON is
 * built as an object template. Finished assets are handed to the world's asset store, while the
 * caches here hold bare pointers.
 */
#include "engine/content/resources.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/content_json.hpp"
#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/whole_file.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/scene_loader.hpp"

namespace engine {
namespace {

struct AssetTypeRegistry {
  std::map<std::string, const DataAssetType*, std::less<>> byName;
  // A list, because types with different full names can share their last part.
  std::map<std::string, std::vector<const DataAssetType*>, std::less<>> byShortName;
};

AssetTypeRegistry& Types() {
  // Created on first call, so types may register during static initialization in whatever order
  // the files run.
  static AssetTypeRegistry registry;
  return registry;
}

std::filesystem::path Root(const World& world) { return world.contentRoot() / "resources"; }

bool Lists(const std::vector<std::string>& sorted, const std::string& path) {
  return std::binary_search(sorted.begin(), sorted.end(), path);
}

const bool kLoaderRegistered = [] {
  AssetStore::RegisterLoader("resources", [](World& world, const std::string& path) -> Object* {
    // The path arrives with its prefix: "resources/ui/title" is loaded as "ui/title".
    return ResourceIndex::Of(world).Load(path.substr(std::string("resources/").size()));
  });
  return true;
}();

}  // namespace

void DataAssetType::Register(const DataAssetType& type) {
  AssetTypeRegistry& r = Types();
  // Keeps the address, so `type` must live as long as lookups are made.
  r.byName[type.name] = &type;
  const size_t dot = type.name.rfind('.');
  // "Game.Items.Sword" is also listed as "Sword"; a name without a dot is found only in full.
  if (dot != std::string::npos) r.byShortName[type.name.substr(dot + 1)].push_back(&type);
}

const DataAssetType* DataAssetType::Find(std::string_view name) {
  const AssetTypeRegistry& r = Types();
  if (const auto it = r.byName.find(name); it != r.byName.end()) return it->second;
  // A short name shared by several types finds none of them, rather than whichever came first.
  if (const auto it = r.byShortName.find(name); it != r.byShortName.end() && it->second.size() == 1) {
    return it->second.front();
  }
  return nullptr;
}

ResourceIndex::ResourceIndex(World& world) : _world(world) { (void)kLoaderRegistered; }

ResourceIndex& ResourceIndex::Of(World& world) { return world.Attachment<ResourceIndex>(); }

const std::vector<std::string>& ResourceIndex::paths() {
  if (_scanned) return _paths;
  // Set before the scan, so an empty result is final too: files added later are not seen by this
  // index.
  _scanned = true;
  const std::filesystem::path root = Root(_world);
  std::error_code ec;
  // A missing folder sets `ec`, so the loop does not run and the lists stay empty.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::filesystem::path extension = it->path().extension();
    if (!it->is_regular_file() || (extension != ".json" && extension != ".txt")) continue;
    std::filesystem::path relative = std::filesystem::relative(it->path(), root);
    relative.replace_extension();
    (extension == ".json" ? _jsonPaths : _textPaths).push_back(relative.generic_string());
  }
  std::sort(_jsonPaths.begin(), _jsonPaths.end());
  std::sort(_textPaths.begin(), _textPaths.end());
  // Needs both lists sorted. A path that has a .json and a .txt file appears once here.
  std::set_union(_jsonPaths.begin(), _jsonPaths.end(), _textPaths.begin(), _textPaths.end(),
                 std::back_inserter(_paths));
  return _paths;
}

Object* ResourceIndex::Load(const std::string& path) {
  if (const auto it = _loaded.find(path); it != _loaded.end()) return it->second;
  (void)paths();
  // JSON comes first: when both files exist, the text is reached through `LoadText` or `LoadAll`.
  if (Lists(_jsonPaths, path)) {
    Object* object = LoadFile(path);
    _loaded[path] = object;
    return object;
  }
  if (Lists(_textPaths, path)) return LoadText(path);
  Log::Info("Resources: no resource \"" + path + "\"");
  return nullptr;
}

TextAsset* ResourceIndex::LoadText(const std::string& path) {
  if (const auto it = _texts.find(path); it != _texts.end()) return it->second;
  (void)paths();
  if (!Lists(_textPaths, path)) {
    Log::Info("Resources: no text resource \"" + path + "\"");
    return nullptr;
  }
  auto asset = std::make_unique<TextAsset>(std::filesystem::path(path).filename().string(),
                                           ReadWholeFile(Root(_world) / (path + ".txt")));
  TextAsset* raw = asset.get();
  _world.assets().Keep(std::move(asset));
  _texts[path] = raw;
  return raw;
}

std::vector<Object*> ResourceIndex::LoadAll(const std::string& folder) {
  std::string prefix = folder;
  // The added slash makes "ui" match "ui/title" but not "uikit/title"; an empty folder matches
  // every path.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<Object*> out;
  for (const std::string& path : paths()) {
    if (!prefix.empty() && path.rfind(prefix, 0) != 0) continue;
    // `Load` is called only for JSON paths; for a text-only path it would return the text, which
    // the next line adds, and list it twice.
    if (Object* o = Lists(_jsonPaths, path) ? Load(path) : nullptr) out.push_back(o);
    if (Lists(_textPaths, path)) out.push_back(LoadText(path));
  }
  return out;
}

Object* ResourceIndex::LoadFile(const std::string& path) {
  const std::filesystem::path file = Root(_world) / (path + ".json");
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Json root = ParseContentJson(file, text.str());
  const auto typeKey = root.is_object() ? root.find("type") : root.end();
  if (typeKey == root.end()) {
    try {
      return LoadTemplateFile(_world, file, [&](GameObject* built) {
        // Recorded as soon as the loader hands the object over, so a `Load` of the same path
        // before the loader returns gets this object instead of starting a second build.
        _loaded[path] = built;
        _world.assets().Remember("resources/" + path, built);
      });
    } catch (...) {
      // The object may already be in both caches; removing it makes the next `Load` start afresh
      // instead of returning a failed build.
      _loaded.erase(path);
      _world.assets().Forget("resources/" + path);
      throw;
    }
  }
  std::unique_ptr<ScriptableObject> asset =
      LoadDataAsset(_world, root, file.string(), std::filesystem::path(path).filename().string());
  Object* raw = asset.get();
  _world.assets().Keep(std::move(asset));
  return raw;
}

std::unique_ptr<ScriptableObject> LoadDataAsset(World& world, const Json& root, const std::string& file,
                                                const std::string& name) {
  LoadContext ctx(world, file);
  if (!root.is_object() || !root.contains("type")) ctx.Fail("a data asset needs a \"type\"");
  const Json& typeName = root["type"];
  if (!typeName.is_string()) {
    // The scope must be alive when the error is raised, so that the JSON pointer in it includes
    // the key.
    PointerScope scope(ctx, "type");
    detail::WrongType(ctx, "a data-asset type name", typeName);
  }
  const DataAssetType* type = DataAssetType::Find(typeName.get<std::string>());
  if (type == nullptr || type->create == nullptr) {
    PointerScope scope(ctx, "type");
    ctx.Fail("unknown data-asset type \"" + typeName.get<std::string>() + "\"");
  }
  std::unique_ptr<ScriptableObject> asset = type->create();
  asset->_type = type;
  // Only a default, set before the loop so that a "name" key can replace it.
  asset->name = name;
  void* self = type->self(asset.get());
  for (const auto& [key, value] : root.items()) {
    if (key == "type") continue;
    PointerScope scope(ctx, key);
    // Handled before the field search, so a field that a type itself calls "name" is not reached.
    if (key == "name") {
      detail::LoadString(asset->name, value, ctx);
      continue;
    }
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : type->fields) {
      // No early exit: of two fields with the same name, the later one is used.
      if (f.name == key) field = &f;
    }
    if (field == nullptr) ctx.Fail("unknown field \"" + key + "\" of " + type->name);
    field->load(self, value, ctx);
  }
  // Runs after every key, so it sees the loaded values; if it throws, the `unique_ptr` frees the
  // asset.
  asset->OnLoad(ctx);
  return asset;
}

}  // namespace engine
