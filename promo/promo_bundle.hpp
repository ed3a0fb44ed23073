#pragma once
/// `PromoBundle`: a promotion bundle (an engine asset bundle,
/// engine/content/bundle.hpp) opened from a download: its entry names, copies
/// of its object templates, and unloading.
///
/// Opening checks the whole bundle before anyone uses it: every ".prefab"
/// entry loads through the checked scene loader, so a malformed index, an
/// unknown component type or a malformed value is an `engine::ContentError`
/// naming the bundle, the entry and the place, and nothing of the bundle
/// remains. Every ".png" entry becomes the world's texture
/// "textures/promo/<bundle>/<entry without .png>" before the templates load,
/// so the bundle's templates show their own pictures by that path.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class World;
class GameObject;
class Transform;
class AssetBundle;
}  // namespace engine

namespace Oskavel::TumboPub {

class PromoBundle {
 public:
  /// Opens a bundle from its bytes; `name` is the bundle's name (in errors
  /// and in its pictures' paths).
  static std::shared_ptr<PromoBundle> Load(engine::World& world, std::span<const uint8_t> bytes,
                                           const std::string& name);
  /// Unloads the bundle, leaving its copies.
  ~PromoBundle();
  PromoBundle(const PromoBundle&) = delete;
  PromoBundle& operator=(const PromoBundle&) = delete;

  [[nodiscard]] const std::string& name() const { return _name; }
  /// The entry names in the bundle's order; empty once unloaded.
  [[nodiscard]] std::vector<std::string> GetAllAssetNames() const;
  /// A copy of the template `asset` under `parent` (woken when active); null
  /// when the bundle has no such template or was unloaded.
  engine::GameObject* Instantiate(const std::string& asset, engine::Transform* parent);
  /// Frees the bundle; with `unloadAllLoadedObjects` also destroys the
  /// copies made from it.
  void Unload(bool unloadAllLoadedObjects);

 private:
  PromoBundle(engine::World& world, std::string name) : _world(&world), _name(std::move(name)) {}
  /// The engine's bundle while it is open in its world.
  [[nodiscard]] engine::AssetBundle* Open() const;

  engine::World* _world;
  std::string _name;
  engine::AssetBundle* _bundle = nullptr;
};

}  // namespace Oskavel::TumboPub
