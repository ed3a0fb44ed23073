/*
 * Turns asset paths from scene files into shared rendering objects. During static initialisation
 * it registers one loader for each path folder; a loader maps the path to a file under the content
 * root, reads it and gives the world's asset store a holder, or returns null when nothing is
 * found. Loading a material asks the same store for its shader and textures, so one lookup can set
 * off others. Scene fields enter through `ResolveRenderAsset`, and their codec then casts the
 * holder to the kind it needs.
 */
#include "engine/render/render_assets.hpp"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/content_json.hpp"
#include "engine/core/error.hpp"
#include "engine/render/gltf_loader.hpp"
#include "engine/render/primitives.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// The store takes ownership of the holder, so the raw pointer is read before the move empties
// `holder`.
template <class T>
Object* Keep(World& world, std::shared_ptr<T> asset) {
  auto holder = std::make_unique<AssetObject<T>>(std::move(asset));
  Object* raw = holder.get();
  world.assets().Keep(std::move(holder));
  return raw;
}

// A path that finds nothing and one that finds another kind of asset both give a null cast, and so
// the same error at `pointer`.
std::shared_ptr<Texture2D> TextureAt(World& world, const std::string& path, const std::string& file,
                                     const std::string& pointer) {
  auto* holder = dynamic_cast<AssetObject<Texture2D>*>(world.assets().Find(path));
  if (holder == nullptr) throw ContentError(file, pointer, "no texture \"" + path + "\"");
  return holder->asset;
}

// Components left out keep their defaults: [1, 0, 0] gives (1, 0, 0, 1), an opaque colour, and [2,
// 3] gives (2, 3, 0, 1).
Vector4 ReadVector(const Json& j, const std::string& file, const std::string& pointer) {
  if (!j.is_array() || j.size() < 2 || j.size() > 4)
    throw ContentError(file, pointer, "expected 2 to 4 numbers");
  Vector4 v{0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw ContentError(file, pointer + "/" + std::to_string(i), "expected a number");
    v[static_cast<int>(i)] = j[i].get<float>();
  }
  return v;
}

std::shared_ptr<Material> ParseMaterial(World& world, const Json& j, const std::string& file,
                                        const std::string& name) {
  if (!j.is_object()) throw ContentError(file, "", "expected an object");
  static const std::set<std::string> kKeys = {
      "shader",      "color",  "mainTexture", "mainTextureOffset", "mainTextureScale",
      "renderQueue", "floats", "colors",      "vectors",           "textures"};
  // Unknown keys are refused so that a misspelt field stops the load instead of being silently
  // ignored.
  for (const auto& [key, value] : j.items()) {
    if (!kKeys.contains(key)) throw ContentError(file, "/" + key, "unknown material field");
  }
  const auto shader = j.find("shader");
  if (shader != j.end() && !shader->is_string()) throw ContentError(file, "/shader", "expected a string");
  auto m = std::make_shared<Material>(shader != j.end() ? shader->get<std::string>() : "Standard");
  m->name = name;
  // The material starts with the written text as its shader name. Only text with one of these two
  // prefixes is looked up in the store; any other name stays as it is. "asset:shaders/Glow" loses
  // its 6-character prefix and is looked up as "shaders/Glow".
  if (std::string path = m->shader(); path.rfind("asset:", 0) == 0 || path.rfind("shaders/", 0) == 0) {
    if (path.rfind("asset:", 0) == 0) path = path.substr(6);
    auto* holder = dynamic_cast<AssetObject<Shader>*>(world.assets().Find(path));
    if (holder == nullptr) throw ContentError(file, "/shader", "no shader \"" + path + "\"");
    m->SetShader(holder->asset);
  }
  if (const auto c = j.find("color"); c != j.end()) m->SetColor(ReadVector(*c, file, "/color"));
  if (const auto t = j.find("mainTexture"); t != j.end()) {
    if (!t->is_string()) throw ContentError(file, "/mainTexture", "expected a texture path");
    m->SetMainTexture(TextureAt(world, t->get<std::string>(), file, "/mainTexture"));
  }
  if (const auto o = j.find("mainTextureOffset"); o != j.end()) {
    m->SetMainTextureOffset(Vector2(ReadVector(*o, file, "/mainTextureOffset")));
  }
  if (const auto s = j.find("mainTextureScale"); s != j.end()) {
    m->SetMainTextureScale(Vector2(ReadVector(*s, file, "/mainTextureScale")));
  }
  if (const auto q = j.find("renderQueue"); q != j.end()) {
    if (!q->is_number_integer()) throw ContentError(file, "/renderQueue", "expected an integer");
    m->SetRenderQueue(q->get<int>());
  }
  // Runs `apply` on each entry of an optional group, passing the JSON pointer for its errors, such
  // as "/floats/_Speed". A missing group changes nothing.
  auto each = [&](const char* key, auto apply) {
    const auto group = j.find(key);
    if (group == j.end()) return;
    if (!group->is_object()) throw ContentError(file, std::string("/") + key, "expected an object");
    for (const auto& [prop, value] : group->items()) apply(prop, value, std::string("/") + key + "/" + prop);
  };
  each("floats", [&](const std::string& prop, const Json& v, const std::string& ptr) {
    if (!v.is_number()) throw ContentError(file, ptr, "expected a number");
    m->SetFloat(prop, v.get<float>());
  });
  each("colors", [&](const std::string& prop, const Json& v, const std::string& ptr) {
    m->SetColor(prop, ReadVector(v, file, ptr));
  });
  each("vectors", [&](const std::string& prop, const Json& v, const std::string& ptr) {
    m->SetVector(prop, ReadVector(v, file, ptr));
  });
  each("textures", [&](const std::string& prop, const Json& v, const std::string& ptr) {
    if (!v.is_string()) throw ContentError(file, ptr, "expected a texture path");
    m->SetTexture(prop, TextureAt(world, v.get<std::string>(), file, ptr));
  });
  return m;
}

// The names are case-sensitive and come without their folder: "meshes/Cube" is looked up as
// "Cube".
const std::map<std::string, PrimitiveType>& BuiltInMeshes() {
  static const std::map<std::string, PrimitiveType> meshes = {
      {"Cube", PrimitiveType::Cube},       {"Sphere", PrimitiveType::Sphere},
      {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
      {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad}};
  return meshes;
}

// The lambda is called at once for its side effect, the registrations; the constant only gives
// static initialisation something to run.
const bool kRegistered = [] {
  AssetStore::RegisterLoader("materials", [](World& world, const std::string& path) -> Object* {
    // The path already holds its folder: "materials/Belt" reads `materials/Belt.json` under the
    // content root, and the material is named "Belt".
    const std::filesystem::path file = world.contentRoot() / (path + ".json");
    const std::optional<Json> j = ReadContentJson(file);
    if (!j) return nullptr;
    return Keep(world, ParseMaterial(world, *j, file.string(), file.stem().string()));
  });
  AssetStore::RegisterLoader("textures", [](World& world, const std::string& path) -> Object* {
    const std::filesystem::path file = world.contentRoot() / (path + ".png");
    if (!std::filesystem::exists(file)) return nullptr;
    return Keep(world, Texture2D::LoadPng(file));
  });
  AssetStore::RegisterLoader("shaders", [](World& world, const std::string& path) -> Object* {
    const std::filesystem::path file = world.contentRoot() / (path + ".glsl");
    if (!std::filesystem::exists(file)) return nullptr;
    // The name is all that follows the first slash, so "shaders/Fx/Glow" is named "Fx/Glow".
    return Keep(world, Shader::Load(file, path.substr(path.find('/') + 1)));
  });
  AssetStore::RegisterLoader("meshes", [](World& world, const std::string& path) -> Object* {
    // Files are tried before the built-in primitives, `.gltf` first, so a content file
    // `meshes/Cube.gltf` takes the place of the built-in cube.
    for (const char* ext : {".gltf", ".glb"}) {
      const std::filesystem::path file = world.contentRoot() / (path + ext);
      if (std::filesystem::exists(file)) return Keep(world, LoadGltfMesh(file));
    }
    const auto builtIn = BuiltInMeshes().find(path.substr(path.find('/') + 1));
    if (builtIn == BuiltInMeshes().end()) return nullptr;
    // This holder shares the mesh that `PrimitiveMesh` gives to all its callers, so code that
    // edits it must copy it first.
    return Keep(world, PrimitiveMesh(builtIn->second));
  });
  return true;
}();

}  // namespace

namespace detail {
Object* ResolveRenderAsset(const Json& j, LoadContext& ctx) {
  if (!IsString(j)) WrongType(ctx, "an asset path", j);
  std::string path = AsString(j);
  // Both spellings reach the store as one key, so "asset:textures/Belt" and "textures/Belt" name
  // the same asset.
  if (path.rfind("asset:", 0) == 0) path = path.substr(6);
  Object* o = ctx.world().assets().Find(path);
  if (o == nullptr) ctx.Fail("no asset \"" + path + "\"");
  return o;
}
}  // namespace detail

}  // namespace engine
