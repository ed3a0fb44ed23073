/*
 * Reads a data asset from its JSON file, creates the class that "type" names, fills its fields and
 * hands it to the world's store, which then owns it. The loader is registered with the store under
 * "resources"; Load builds the path and asks the store for it. A file that does not exist gives
 * null, while a bad one throws ContentError.
 */
#include "engine/scene/resources.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/error.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

Object* LoadResource(World& world, const std::string& path) {
  const std::filesystem::path file = world.contentRoot() / (path + ".json");
  if (!std::filesystem::is_regular_file(file)) return nullptr;
  const std::string fileName = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(fileName, "", "cannot read the file");
  std::stringstream text;
  text << in.rdbuf();
  Json json;
  try {
    json = Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    throw ContentError(fileName, "", std::string("malformed JSON at byte ") + std::to_string(e.byte));
  }
  LoadContext ctx(world, fileName);
  if (!json.is_object()) detail::WrongType(ctx, "an object", json);
  const auto type = json.find("type");
  if (type == json.end() || !type->is_string()) {
    PointerScope scope(ctx, "type");
    ctx.Fail("expected the name of a data-asset type");
  }
  const DataAssetType* assetType = DataAssetType::Find(type->get<std::string>());
  if (assetType == nullptr || assetType->create == nullptr) {
    PointerScope scope(ctx, "type");
    ctx.Fail("unknown data-asset type \"" + type->get<std::string>() + "\"");
  }
  Json fields = json;
  // "type" picks the class and is not a field, so it goes before LoadRecord matches keys to
  // fields.
  fields.erase("type");
  std::unique_ptr<ScriptableObject> asset = assetType->create();
  detail::LoadRecord(assetType->self(asset.get()), assetType->fields, fields, ctx);
  // Cuts through the first slash: "resources/Dark" becomes "Dark".
  asset->name = path.substr(path.find('/') + 1);
  // Taken before the move, which leaves `asset` empty.
  ScriptableObject* raw = asset.get();
  world.assets().Keep(std::move(asset));
  return raw;
}

// Registers the loader during static initialisation; the comma expression supplies the value.
const bool kRegistered = (AssetStore::RegisterLoader("resources", LoadResource), true);

}  // namespace

ScriptableObject* Resources::Load(const std::string& name) {
  World* world = World::Current();
  if (world == nullptr || name.empty()) return nullptr;
  return dynamic_cast<ScriptableObject*>(world->assets().Find("resources/" + name));
}

}  // namespace engine
