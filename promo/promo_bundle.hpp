#pragma once
/// `PromoBundle`: a loaded promotion bundle: its asset names in the bundle's
/// order, copies of its object templates, and unloading. A bundle is data
/// only: its templates load through the checked scene loader, so an unknown
/// component type or a malformed value is a `engine::ContentError` naming the
/// bundle, the asset and the place, and nothing of the bundle remains.
///
/// Bundle file: JSON, `{"assets": [{"name": "Item.prefab", "object": {...}},
/// {"name": "icon.png", "png": "<base64>"}]}`. An "object" is a template
/// object of a scene file (engine/scene/scene_loader.hpp); a "png" picture is
/// decoded before any template loads and is the texture
/// "textures/promo/<bundle>/<name without .png>" of the world from then on,
/// so the bundle's templates refer to it by that path.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"

namespace engine {
class World;
class GameObject;
class Transform;
}  // namespace engine

namespace Oskavel::TumboPub {

class PromoBundle {
 public:
  /// Loads a bundle from its bytes; `name` names it in errors and in the
  /// paths of its pictures, `label` (default `name`) in errors only.
  static std::shared_ptr<PromoBundle> Load(engine::World& world, std::span<const uint8_t> bytes,
                                           const std::string& name, const std::string& label = "");
  ~PromoBundle();
  PromoBundle(const PromoBundle&) = delete;
  PromoBundle& operator=(const PromoBundle&) = delete;

  [[nodiscard]] const std::string& name() const { return _name; }
  [[nodiscard]] std::vector<std::string> GetAllAssetNames() const;
  /// A copy of the template `asset` under `parent` (woken when active); null
  /// when the bundle has no such template or was unloaded.
  engine::GameObject* Instantiate(const std::string& asset, engine::Transform* parent);
  /// Forgets the templates; with `unloadAllLoadedObjects` also destroys the
  /// copies made from them.
  void Unload(bool unloadAllLoadedObjects);

 private:
  PromoBundle() = default;
  std::string _name;
  std::vector<std::pair<std::string, engine::Handle<engine::GameObject>>> _assets;
  std::vector<engine::Handle<engine::GameObject>> _copies;
};

}  // namespace Oskavel::TumboPub
