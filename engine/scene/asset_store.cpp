/*
 * Turns a "folder/name" path into an object, running a loader only when the path is not yet in
 * `_byPath`. The text before the first slash picks the loader from a process-wide table, while
 * paths and kept objects belong to one store.
 */
#include "engine/scene/asset_store.hpp"

#include <algorithm>
#include <map>

#include "engine/core/object.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Built on the first call, so static initialisers in other source files can register loaders in
// any order.
std::map<std::string, AssetStore::Loader>& Loaders() {
  static std::map<std::string, AssetStore::Loader> loaders = {
      {"templates", [](World& world, const std::string& path) -> Object* {
         const std::filesystem::path file = world.contentRoot() / (path + ".json");
         if (!std::filesystem::exists(file)) return nullptr;
         AssetStore& store = world.assets();
         try {
           return LoadTemplateFile(world, file, [&](GameObject* root) { store.Remember(path, root); });
         } catch (...) {
           // The callback may already have stored the root, so the path is dropped and the next
           // `Find` loads afresh.
           store.Forget(path);
           throw;
         }
       }}};
  return loaders;
}

}  // namespace

void AssetStore::RegisterLoader(const std::string& folder, Loader loader) {
  // A second loader for the same folder replaces the first.
  Loaders()[folder] = std::move(loader);
}

Object* AssetStore::Find(const std::string& path) {
  if (const auto it = _byPath.find(path); it != _byPath.end()) return it->second;
  // Paths never climb out of the content folder.
  if (path.find("..") != std::string::npos || path.empty() || path[0] == '/') return nullptr;
  const size_t slash = path.find('/');
  if (slash == std::string::npos) return nullptr;
  // "templates/props/Door" looks up "templates"; the loader still receives the whole path.
  const auto loader = Loaders().find(path.substr(0, slash));
  if (loader == Loaders().end()) return nullptr;
  Object* object = loader->second(_world, path);
  // A null result is not stored, so a later `Find` asks the loader again.
  if (object != nullptr) _byPath[path] = object;
  return object;
}

GameObject* AssetStore::Template(const std::string& name) {
  return dynamic_cast<GameObject*>(Find("templates/" + name));
}

std::vector<std::string> AssetStore::paths() const {
  std::vector<std::string> out;
  out.reserve(_byPath.size());
  for (const auto& entry : _byPath) out.push_back(entry.first);
  std::sort(out.begin(), out.end());
  return out;
}

std::unordered_map<std::string, Object*> AssetStore::ForgetPaths() {
  std::unordered_map<std::string, Object*> forgotten;
  // `_owned` is untouched, so kept objects outlive their paths.
  forgotten.swap(_byPath);
  return forgotten;
}

void AssetStore::Keep(std::unique_ptr<Object> object) { _owned.push_back(std::move(object)); }

}  // namespace engine
