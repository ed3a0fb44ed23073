#pragma once
/// The resources: every file under `<content>/resources/`, found by its path
/// relative to that folder without extension ("AudioPools/Birds"). A JSON
/// file whose root has a "type" naming a registered data-asset type is a data
/// asset; any other JSON file is an object template (see scene_loader.hpp).
/// Scene fields reach them as "asset:resources/<path>".
///
/// Order: `LoadAll` lists assets sorted by path (byte order), so every run
/// finds them in the same order. Each file loads once per world. A bad file
/// throws ContentError naming the file, the JSON pointer and the problem;
/// `Load` of a missing path returns null.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/content/scriptable_object.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class ResourceIndex {
 public:
  explicit ResourceIndex(World& world);

  /// The asset at `path`, or null.
  [[nodiscard]] Object* Load(const std::string& path);
  /// Every asset under `folder` ("" for all) whose path starts with it,
  /// loaded, in path order.
  [[nodiscard]] std::vector<Object*> LoadAll(const std::string& folder);
  /// Paths of every resource file, sorted.
  [[nodiscard]] const std::vector<std::string>& paths();

  /// The world's index (made on first use).
  static ResourceIndex& Of(World& world);

 private:
  Object* LoadFile(const std::string& path);

  World& _world;
  std::vector<std::string> _paths;
  bool _scanned = false;
  std::map<std::string, Object*> _loaded;
};

struct Resources {
  /// The asset at `path` if it is a T; null otherwise.
  template <class T>
  [[nodiscard]] static T* Load(const std::string& path) {
    World* w = World::Current();
    return w ? dynamic_cast<T*>(ResourceIndex::Of(*w).Load(path)) : nullptr;
  }
  /// Every T under `folder` in path order.
  template <class T>
  [[nodiscard]] static std::vector<T*> LoadAll(const std::string& folder = "") {
    std::vector<T*> out;
    if (World* w = World::Current()) {
      for (Object* o : ResourceIndex::Of(*w).LoadAll(folder)) {
        if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
      }
    }
    return out;
  }
};

}  // namespace engine
