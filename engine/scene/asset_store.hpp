#pragma once
/// Assets found by path under the content folder, loaded once per world on
/// first use and kept until the world ends. "templates/Name" is the object
/// template in `<content>/templates/Name.json` (an object tree that never
/// wakes and is never found by searches; `Instantiate` copies it). Other
/// folders get their loaders from the modules that own them
/// (`RegisterLoader`).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class World;
class GameObject;

class AssetStore {
 public:
  /// Makes the asset for `path` (relative, without extension) or returns
  /// null when the loader has nothing of that name; throws ContentError on a
  /// bad file.
  using Loader = std::function<Object*(World&, const std::string& path)>;

  explicit AssetStore(World& world) : _world(world) {}

  /// Loaders by first path segment ("templates", "data", ...), process-wide.
  static void RegisterLoader(const std::string& folder, Loader loader);

  /// The asset at "folder/name", loading it on first use; null if none.
  [[nodiscard]] Object* Find(const std::string& path);
  /// The template root of `<content>/templates/<name>.json`; null if none.
  [[nodiscard]] GameObject* Template(const std::string& name);
  /// Keeps an object made by a loader alive for the world's lifetime.
  void Keep(std::unique_ptr<Object> object);
  /// Remembers an asset under a path (loaders call this for their results).
  void Remember(const std::string& path, Object* object) { _byPath[path] = object; }
  void Forget(const std::string& path) { _byPath.erase(path); }

  /// The path of every asset found or remembered so far, sorted.
  [[nodiscard]] std::vector<std::string> paths() const;
  /// Forgets every path, so each asset loads again from its file on next
  /// use (a scene reloaded after its files changed). The assets made so far
  /// stay alive until the world ends, since objects may still refer to them;
  /// the forgotten paths are returned so that a reload that fails can put
  /// them back with `RestorePaths`.
  [[nodiscard]] std::unordered_map<std::string, Object*> ForgetPaths();
  /// Replaces the paths by ones that `ForgetPaths` returned.
  void RestorePaths(std::unordered_map<std::string, Object*> paths) { _byPath = std::move(paths); }

 private:
  World& _world;
  std::unordered_map<std::string, Object*> _byPath;
  std::vector<std::unique_ptr<Object>> _owned;
};

}  // namespace engine
