#include "promo/promo_bundle.hpp"

#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/content/content_json.hpp"
#include "engine/core/error.hpp"
#include "engine/platform/random_bytes.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboPub {

namespace fs = std::filesystem;

namespace {

/// A private scratch folder for the templates of one load, removed after it.
class Scratch {
 public:
  Scratch() {
    for (int attempt = 0; attempt < 8; ++attempt) {
      uint8_t bytes[8];
      engine::RandomBytes(bytes);
      std::string hex;
      for (uint8_t b : bytes) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
      fs::path p = fs::temp_directory_path() / ("tumbo-bundle-" + hex);
      std::error_code ec;
      if (fs::create_directory(p, ec)) {
        _path = p;
        return;
      }
    }
    throw engine::Error("Couldn't make a scratch folder for a bundle");
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  [[nodiscard]] const fs::path& path() const { return _path; }

 private:
  fs::path _path;
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(const std::string& text) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    if (c >= '0' && c <= '9') v = c - '0' + 52;
    if (c == '+') v = 62;
    if (c == '/') v = 63;
    if (c == '=' || c == '\n') continue;
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>((bits >> count) & 0xff));
    }
  }
  return out;
}

}  // namespace

std::shared_ptr<PromoBundle> PromoBundle::Load(engine::World& world, std::span<const uint8_t> bytes,
                                               const std::string& bundleName, const std::string& label) {
  const std::string& name = label.empty() ? bundleName : label;
  const engine::Json root =
      engine::ParseContentJson(name, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!root.is_object() || !root.contains("assets") || !root["assets"].is_array()) {
    throw engine::ContentError(name, "", "a bundle is an object with an \"assets\" array");
  }
  std::shared_ptr<PromoBundle> bundle(new PromoBundle());
  bundle->_name = name;
  Scratch scratch;
  const engine::Json& assets = root["assets"];
  try {
    // Pictures first, so that every template finds them.
    std::vector<size_t> order;
    for (size_t pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < assets.size(); ++i) {
        const bool picture = assets[i].is_object() && assets[i].contains("png");
        if (picture == (pass == 0)) order.push_back(i);
      }
    }
    for (const size_t i : order) {
      const engine::Json& entry = assets[i];
      const std::string where = "/assets/" + std::to_string(i);
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
        throw engine::ContentError(name, where, "an asset needs a \"name\" text");
      }
      const std::string asset = entry["name"];
      if (entry.contains("png")) {
        const std::optional<std::vector<uint8_t>> png =
            entry["png"].is_string() ? DecodeBase64(entry["png"]) : std::nullopt;
        if (!png) throw engine::ContentError(name, where + "/png", "not base64 text");
        const size_t dot = asset.rfind(".png");
        const std::string path = "textures/promo/" + bundleName + "/" + asset.substr(0, dot);
        auto texture = std::make_shared<engine::Texture2D>(
            engine::Bitmap::DecodePng(png->data(), png->size(), name + " " + where));
        auto holder = std::make_unique<engine::AssetObject<engine::Texture2D>>(std::move(texture));
        world.assets().Remember(path, holder.get());
        world.assets().Keep(std::move(holder));
        bundle->_assets.emplace_back(asset, nullptr);
        continue;
      }
      if (!entry.contains("object")) throw engine::ContentError(name, where, "an asset needs an \"object\"");
      const fs::path file = scratch.path() / (std::to_string(i) + ".json");
      std::ofstream(file, std::ios::binary) << entry["object"].dump();
      try {
        engine::GameObject* templ = engine::LoadTemplateFile(world, file);
        bundle->_assets.emplace_back(asset, templ);
      } catch (const engine::ContentError& e) {
        throw engine::ContentError(
            Replace(e.what(), file.string(), name + " " + where + "/object (" + asset + ")"));
      }
    }
  } catch (...) {
    bundle->Unload(true);
    throw;
  }
  return bundle;
}

PromoBundle::~PromoBundle() { Unload(false); }

std::vector<std::string> PromoBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& [asset, templ] : _assets) names.push_back(asset);
  return names;
}

engine::GameObject* PromoBundle::Instantiate(const std::string& asset, engine::Transform* parent) {
  engine::World* world = engine::World::Current();
  if (world == nullptr) return nullptr;
  for (const auto& [n, templ] : _assets) {
    if (n != asset || templ.Get() == nullptr) continue;
    engine::GameObject* copy = world->Instantiate(*templ.Get(), parent);
    _copies.emplace_back(copy);
    return copy;
  }
  return nullptr;
}

void PromoBundle::Unload(bool unloadAllLoadedObjects) {
  engine::World* world = engine::World::Current();
  if (world != nullptr && !world->tearingDown()) {
    for (auto& [n, templ] : _assets) {
      if (templ.Get() != nullptr) world->Destroy(templ.Get());
    }
    if (unloadAllLoadedObjects) {
      for (auto& copy : _copies) {
        if (copy.Get() != nullptr) world->Destroy(copy.Get());
      }
    }
  }
  _assets.clear();
  _copies.clear();
}

}  // namespace Oskavel::TumboPub
