/*
 * Hands new data assets to the current world and finds type records by dotted name in one
 * process-wide registry.
 */
#include "engine/scene/scriptable_object.hpp"

#include <map>

#include "engine/scene/asset_store.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

std::map<std::string, const DataAssetType*, std::less<>>& Registry() {
  // Built on first call, so static registrars may run in any file order.
  static std::map<std::string, const DataAssetType*, std::less<>> registry;
  return registry;
}

}  // namespace

ScriptableObject* ScriptableObject::Keep(std::unique_ptr<ScriptableObject> asset) {
  World* world = World::Current();
  if (world == nullptr) return nullptr;
  ScriptableObject* raw = asset.get();
  world->assets().Keep(std::move(asset));
  return raw;
}

// Only the address is kept, so `type` must outlive the registry's use; a repeated name replaces
// the earlier entry.
void DataAssetType::Register(const DataAssetType& type) { Registry()[type.name] = &type; }

const DataAssetType* DataAssetType::Find(std::string_view name) {
  const auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

std::string DataAssetType::ShortName() const {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace engine
