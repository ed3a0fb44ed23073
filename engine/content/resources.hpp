#pragma once
/// The resources: every `.json` and `.txt` file under `<content>/resources/`,
/// found by its path relative to that folder without extension
/// ("AudioPools/Birds"). A JSON file whose root has a "type" naming a
/// registered data-asset type is a data asset; any other JSON file is an
/// object template (see scene_loader.hpp); a text file is a `TextAsset`
/// (text_asset.hpp). A path may name both a JSON and a text file. Scene
/// fields reach them as "asset:resources/<path>" (the JSON asset when a path
/// names both).
///
/// Order: `LoadAll` lists assets sorted by path (byte order), the JSON asset
/// before the text asset of one path, so every run finds them in the same
/// order. Each file loads once per world. A bad JSON file throws ContentError
/// naming the file, the JSON pointer and the problem; a file that cannot be
/// read throws Error naming it. `Load` of a path that names no file of the
/// kind asked for returns null and logs "Resources: no resource" (or "no text
/// resource") with the path, at information level.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/content/scriptable_object.hpp"
#include "engine/content/text_asset.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

/// Builds the data asset that JSON `root` (an object with a "type") describes,
/// for the caller to keep; `file` names it in errors and `name` is the
/// asset's name unless the JSON gives one. Unknown types and fields, and
/// malformed values, throw ContentError naming `file` and the JSON pointer.
std::unique_ptr<ScriptableObject> LoadDataAsset(World& world, const nlohmann::json& root,
                                                const std::string& file, const std::string& name);

class ResourceIndex {
 public:
  explicit ResourceIndex(World& world);

  /// The asset at `path` (its JSON asset, else its text asset), or null.
  [[nodiscard]] Object* Load(const std::string& path);
  /// The text asset at `path`, or null.
  [[nodiscard]] TextAsset* LoadText(const std::string& path);
  /// Every asset under `folder` ("" for all) whose path starts with it,
  /// loaded, in path order.
  [[nodiscard]] std::vector<Object*> LoadAll(const std::string& folder);
  /// Paths of every resource file, sorted, each once.
  [[nodiscard]] const std::vector<std::string>& paths();

  /// The world's index (made on first use).
  static ResourceIndex& Of(World& world);

 private:
  Object* LoadFile(const std::string& path);

  World& _world;
  std::vector<std::string> _paths;
  /// Paths with a JSON file, and with a text file, sorted.
  std::vector<std::string> _jsonPaths;
  std::vector<std::string> _textPaths;
  bool _scanned = false;
  std::map<std::string, Object*> _loaded;
  std::map<std::string, TextAsset*> _texts;
};

struct Resources {
  /// The asset at `path` if it is a T; null otherwise. A TextAsset is
  /// looked for among the text files only.
  template <class T>
  [[nodiscard]] static T* Load(const std::string& path) {
    World* w = World::Current();
    if (w == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, TextAsset>) {
      return ResourceIndex::Of(*w).LoadText(path);
    } else {
      return dynamic_cast<T*>(ResourceIndex::Of(*w).Load(path));
    }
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
