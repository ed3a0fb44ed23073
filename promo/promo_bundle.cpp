/*
 * Opens an engine bundle from downloaded bytes, registers its pictures, loads its templates and
 * then hands out copies. The engine's bundle is held by a raw pointer that may go stale, so after
 * loading, names, copies and unloading all reach it through one check that it is still open in the
 * current world.
 */
#include "promo/promo_bundle.hpp"

#include <algorithm>

#include "engine/content/bundle.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboPub {

std::shared_ptr<PromoBundle> PromoBundle::Load(engine::World& world, std::span<const uint8_t> bytes,
                                               const std::string& name) {
  // Created before the engine's bundle opens: if opening throws, the pointer is still null and the
  // destructor has nothing to unload.
  std::shared_ptr<PromoBundle> bundle(new PromoBundle(world, name));
  bundle->_bundle = engine::AssetBundle::Open(world, name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  try {
    const std::vector<std::string>& entries = bundle->_bundle->names();
    for (const std::string& entry : entries) {
      if (!entry.ends_with(".png")) continue;
      auto holder =
          std::make_unique<engine::AssetObject<engine::Texture2D>>(bundle->_bundle->LoadTexture(entry));
      // Registered before `std::move` empties `holder`. In bundle "b", "ui/box.png" becomes
      // "textures/promo/b/ui/box".
      world.assets().Remember("textures/promo/" + name + "/" + entry.substr(0, entry.size() - 4),
                              holder.get());
      world.assets().Keep(std::move(holder));
    }
    for (const std::string& entry : entries) {
      if (entry.ends_with(".prefab")) bundle->_bundle->LoadTemplate(entry);
    }
  } catch (...) {
    bundle->Unload(true);
    throw;
  }
  return bundle;
}

PromoBundle::~PromoBundle() { Unload(false); }

engine::AssetBundle* PromoBundle::Open() const {
  // The world is compared before `_world` is dereferenced, and below `_bundle` is only compared
  // with the open bundles, so a stale pointer is not followed.
  if (_bundle == nullptr || engine::World::Current() != _world || _world->tearingDown()) return nullptr;
  const std::vector<engine::AssetBundle*> open = engine::AssetBundle::AllOpen(*_world);
  return std::find(open.begin(), open.end(), _bundle) != open.end() ? _bundle : nullptr;
}

std::vector<std::string> PromoBundle::GetAllAssetNames() const {
  engine::AssetBundle* bundle = Open();
  return bundle != nullptr ? bundle->names() : std::vector<std::string>{};
}

engine::GameObject* PromoBundle::Instantiate(const std::string& asset, engine::Transform* parent) {
  engine::AssetBundle* bundle = Open();
  if (bundle == nullptr || !asset.ends_with(".prefab") || !bundle->Contains(asset)) return nullptr;
  return bundle->Instantiate(asset, parent);
}

void PromoBundle::Unload(bool unloadAllLoadedObjects) {
  if (engine::AssetBundle* bundle = Open()) bundle->Unload(unloadAllLoadedObjects);
  _bundle = nullptr;
}

}  // namespace Oskavel::TumboPub
