#pragma once
/// Resources by name. A resource is a data asset in
/// `<content>/resources/<name>.json`:
///
///     {"type": "Oskavel.Tools.Palette", "colours": ["#FF0000"]}
///
/// "type" names a registered data-asset type (scriptable_object.hpp); every
/// other key is one of its fields. A resource loads once per world, on first
/// use, through the world's `AssetStore` (path "resources/<name>"), and lives
/// until the world ends. Names never leave the resources folder.

#include <string>

#include "engine/scene/scriptable_object.hpp"

namespace engine {

struct Resources {
  /// The resource of that name in the current world; null when there is no
  /// world or no such file. A bad file (malformed JSON, an unknown type or
  /// field, a wrong value) throws ContentError naming the file, the JSON
  /// pointer and the problem.
  [[nodiscard]] static ScriptableObject* Load(const std::string& name);
  /// The resource when it is a T, else null.
  template <class T>
  [[nodiscard]] static T* Load(const std::string& name) {
    return dynamic_cast<T*>(Load(name));
  }
};

}  // namespace engine
