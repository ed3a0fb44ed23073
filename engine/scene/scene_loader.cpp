/*
 * Turns scene or template JSON text into live objects in a World. The free functions read and
 * parse the text, open a build on the world and run a SceneBuilder through it: the object tree is
 * made first, with ids collected in one shared LoadContext and component entries queued, then the
 * queue is replayed to load fields, check required ones and validate. An error in either pass
 * closes the build, discards the roots made so far and is rethrown. On success the build stays
 * open until the calling function ends it.
 */
#include "engine/scene/scene_loader.hpp"

#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/content/content_json.hpp"
#include "engine/core/error.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {

/// Builds objects from JSON in two passes: objects and components first, so
/// that fields may refer to anything in the file, then fields.
class SceneBuilder {
 public:
  SceneBuilder(World& world, std::string file, int sceneHandle, bool asTemplate)
      : _world(world), _ctx(world, std::move(file)), _sceneHandle(sceneHandle), _template(asTemplate) {}

  std::vector<GameObject*> BuildScene(const Json& root) {
    if (!root.is_object()) detail::WrongType(_ctx, "an object with \"objects\"", root);
    for (const auto& [key, value] : root.items()) {
      if (key != "objects" && key != "name") {
        PointerScope scope(_ctx, key);
        _ctx.Fail("unknown key \"" + key + "\"");
      }
    }
    const auto objects = root.find("objects");
    if (objects == root.end()) _ctx.Fail("missing \"objects\"");
    PointerScope scope(_ctx, "objects");
    const size_t n = detail::ArraySize(*objects, _ctx);
    for (size_t i = 0; i < n; ++i) {
      PointerScope item(_ctx, i);
      BuildObject((*objects)[i], nullptr);
    }
    return _roots;
  }

  GameObject* BuildTemplate(const Json& root) { return BuildObject(root, nullptr); }

  // Second pass, run after the whole tree exists. It loads the fields of the queued components
  // first and calls OnValidate in a separate loop, so a component that looks at another one while
  // validating finds that one's fields already loaded. Components that came with a template copy
  // are not queued here, only those written in this file.
  void LoadFields() {
    for (const Pending& p : _pending) {
      // The scopes of the first pass have closed by now, so the saved path is put back; otherwise
      // an error would point at the wrong place in the file.
      _ctx.Restore(p.path);
      const ComponentType& type = p.component->type();
      void* self = type.self(p.component);
      for (const auto& [key, value] : p.json->items()) {
        // These keys were consumed by BuildComponent and are not fields of the type.
        if (key == "type" || key == "id" || key == "enabled") continue;
        PointerScope scope(_ctx, key);
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) _ctx.Fail("unknown field \"" + key + "\" of " + type.name);
        field->load(self, value, _ctx);
      }
      // Checked on the component once its keys are loaded, so a required field that the entry
      // leaves out is tested too.
      for (const FieldInfo& f : type.fields) {
        if (f.required && !f.isSet(self)) {
          PointerScope scope(_ctx, f.name);
          _ctx.Fail("required field \"" + f.name + "\" of " + type.name + " is not set");
        }
      }
    }
    _ctx.Restore({});
    for (const Pending& p : _pending) {
      // A content error found while validating (a clip naming a missing
      // object) fails the load; other errors are logged.
      std::exception_ptr content;
      _world.Invoke(*p.component, "OnValidate", [&] {
        try {
          p.component->OnValidate();
        } catch (const InvalidField& bad) {
          // InvalidField knows only the field's name. Restoring the component's path and adding
          // the field gives the full pointer: for the second component of the first object and a
          // field "clip", /objects/0/components/1/clip.
          _ctx.Restore(p.path);
          PointerScope field(_ctx, bad.field());
          content = std::make_exception_ptr(ContentError(_ctx.file(), _ctx.pointer(), bad.problem()));
        } catch (const ContentError&) {
          content = std::current_exception();
        }
      });
      // Rethrown out here because an exception let out of the callback would be handled by Invoke
      // and the load would carry on.
      if (content) std::rethrow_exception(content);
    }
  }

  [[nodiscard]] const std::vector<GameObject*>& roots() const { return _roots; }

 private:
  // A component whose fields wait for the second pass. The json pointer refers into the parsed
  // document, so the document must stay alive and unchanged until LoadFields returns.
  struct Pending {
    Component* component = nullptr;
    const Json* json = nullptr;
    std::vector<std::string> path;
  };

  static bool Allowed(const std::string& key) {
    static const std::set<std::string> kKeys = {"name",       "id",       "tag",      "layer",
                                                "active",     "position", "rotation", "scale",
                                                "components", "children", "template"};
    return kKeys.count(key) > 0;
  }

  // Builds one object and, by recursion, its children. Keys left out keep the value of the new
  // object or of the template copy; "components" and "children" add to what a copy already has. A
  // null parent makes the object a root.
  GameObject* BuildObject(const Json& j, Transform* parent) {
    if (!j.is_object()) detail::WrongType(_ctx, "an object", j);
    for (const auto& [key, value] : j.items()) {
      if (!Allowed(key)) {
        PointerScope scope(_ctx, key);
        _ctx.Fail("unknown key \"" + key + "\"");
      }
    }
    GameObject* object = nullptr;
    if (const auto t = j.find("template"); t != j.end()) {
      PointerScope scope(_ctx, "template");
      std::string name;
      detail::LoadString(name, *t, _ctx);
      GameObject* source = _world.assets().Template(name);
      if (source == nullptr) _ctx.Fail("no template \"" + name + "\"");
      object = _world.Instantiate(*source);
      // The copy is an ordinary object, even though its source is a template. This must come
      // before the MarkTemplate call below, which sets the flag again when the file being built is
      // itself a template.
      object->_isTemplate = false;
    } else {
      object = _world.NewObject("GameObject", _sceneHandle);
    }
    object->_sceneHandle = _sceneHandle;
    if (_template) MarkTemplate(*object);
    // Recorded at once, so a failure below still discards it.
    if (parent != nullptr) {
      object->transform().SetParent(parent, false);
    } else {
      _roots.push_back(object);
    }
    if (const auto v = j.find("name"); v != j.end()) {
      PointerScope scope(_ctx, "name");
      detail::LoadString(object->name, *v, _ctx);
    }
    if (const auto v = j.find("tag"); v != j.end()) {
      PointerScope scope(_ctx, "tag");
      detail::LoadString(object->tag, *v, _ctx);
    }
    if (const auto v = j.find("layer"); v != j.end()) {
      PointerScope scope(_ctx, "layer");
      FieldCodec<int>::Load(object->layer, *v, _ctx);
      // The bounds are inclusive: 0 and 31 load, -1 and 32 fail.
      if (object->layer < 0 || object->layer > 31) _ctx.Fail("layer must be 0 to 31");
    }
    if (const auto v = j.find("active"); v != j.end()) {
      PointerScope scope(_ctx, "active");
      detail::LoadBool(object->_activeSelf, *v, _ctx);
    }
    Transform& t = object->transform();
    if (const auto v = j.find("position"); v != j.end()) {
      PointerScope scope(_ctx, "position");
      Vector3 p{};
      FieldCodec<Vector3>::Load(p, *v, _ctx);
      t.SetLocalPosition(p);
    }
    if (const auto v = j.find("rotation"); v != j.end()) {
      PointerScope scope(_ctx, "rotation");
      Quaternion q{};
      FieldCodec<Quaternion>::Load(q, *v, _ctx);
      t.SetLocalRotation(q);
    }
    if (const auto v = j.find("scale"); v != j.end()) {
      PointerScope scope(_ctx, "scale");
      Vector3 s{};
      FieldCodec<Vector3>::Load(s, *v, _ctx);
      t.SetLocalScale(s);
    }
    if (const auto v = j.find("id"); v != j.end()) {
      PointerScope scope(_ctx, "id");
      std::string id;
      detail::LoadString(id, *v, _ctx);
      // Registered before the components are built, because BuildComponent looks up this id to
      // form its own keys. emplace refuses an id already present, which is how duplicates are
      // found.
      if (!_ctx.objectsById.emplace(id, object).second) _ctx.Fail("duplicate id \"" + id + "\"");
    }
    if (const auto v = j.find("components"); v != j.end()) {
      PointerScope scope(_ctx, "components");
      const size_t n = detail::ArraySize(*v, _ctx);
      for (size_t i = 0; i < n; ++i) {
        PointerScope item(_ctx, i);
        BuildComponent(*object, (*v)[i]);
      }
    }
    if (const auto v = j.find("children"); v != j.end()) {
      PointerScope scope(_ctx, "children");
      const size_t n = detail::ArraySize(*v, _ctx);
      for (size_t i = 0; i < n; ++i) {
        PointerScope item(_ctx, i);
        BuildObject((*v)[i], &t);
      }
    }
    return object;
  }

  void BuildComponent(GameObject& object, const Json& j) {
    if (!j.is_object()) detail::WrongType(_ctx, "a component object with \"type\"", j);
    const auto typeName = j.find("type");
    if (typeName == j.end()) _ctx.Fail("missing \"type\"");
    std::string name;
    {
      PointerScope scope(_ctx, "type");
      detail::LoadString(name, *typeName, _ctx);
    }
    const ComponentType* type = ComponentType::Find(name);
    if (type == nullptr) {
      PointerScope scope(_ctx, "type");
      _ctx.Fail("unknown component type \"" + name + "\"");
    }
    if (type->name == "Transform") {
      PointerScope scope(_ctx, "type");
      _ctx.Fail("the Transform is set by \"position\", \"rotation\" and \"scale\"");
    }
    // Added in the first pass with its fields still unloaded, so that references from elsewhere in
    // the file can find it.
    Component* c = object.AddComponent(*type);
    if (c == nullptr) _ctx.Fail(type->name + " cannot be created from a scene file");
    if (const auto v = j.find("enabled"); v != j.end()) {
      PointerScope scope(_ctx, "enabled");
      bool enabled = true;
      detail::LoadBool(enabled, *v, _ctx);
      c->_enabled = enabled;
    }
    if (const auto v = j.find("id"); v != j.end()) {
      PointerScope scope(_ctx, "id");
      std::string id;
      detail::LoadString(id, *v, _ctx);
      // The map is keyed by id, so the owner's id is found by searching for its address.
      const auto objectId = std::find_if(_ctx.objectsById.begin(), _ctx.objectsById.end(),
                                         [&](const auto& e) { return e.second == &object; });
      // A component "lock" on an object "door" is stored as "door#lock"; on an object without an
      // id it is just "lock". Two objects with ids may therefore both have a "lock", while two
      // without ids may not.
      const std::string key = objectId == _ctx.objectsById.end() ? id : objectId->first + "#" + id;
      if (!_ctx.componentsById.emplace(key, c).second) _ctx.Fail("duplicate component id \"" + id + "\"");
      // The short form "#lock" is shared by the whole file. A second emplace changes nothing, so
      // it keeps meaning the first such component built.
      _ctx.componentsById.emplace("#" + id, c);
    }
    _pending.push_back({c, &j, _ctx.Path()});
  }

  // Recursion matters for a template copy nested in a template file, whose children exist already.
  // Children listed in the JSON are marked as they are built.
  static void MarkTemplate(GameObject& object) {
    object._isTemplate = true;
    for (int i = 0; i < object.transform().childCount(); ++i) {
      MarkTemplate(object.transform().GetChild(i)->gameObject());
    }
  }

  World& _world;
  // Shared by both passes: the first fills the id maps and the second resolves references with
  // them. It also tracks the current path for errors.
  LoadContext _ctx;
  int _sceneHandle = 0;
  bool _template = false;
  std::vector<GameObject*> _roots;
  std::vector<Pending> _pending;
};

namespace {

// Binary mode keeps the bytes as they are on disk. The error has an empty pointer because no JSON
// has been read yet.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string(), "", "cannot read the file");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Runs `build` and then the field pass inside one world build. On success the caller must call
// EndBuild; on failure it has already been called here, with no roots, before the partial tree is
// discarded.
template <class F>
auto Build(World& world, SceneBuilder& builder, F&& build) {
  world.BeginBuild();
  try {
    auto result = build();
    builder.LoadFields();
    return result;
  } catch (...) {
    world.EndBuild({});
    world.Discard(builder.roots());
    throw;
  }
}

}  // namespace

std::vector<GameObject*> LoadSceneText(World& world, const std::string& text, const std::string& file,
                                       int sceneHandle) {
  // Parsed before the build opens, so malformed text leaves the world untouched. Declared before
  // the builder because queued components point into it.
  const Json root = ParseContentJson(file, text);
  SceneBuilder builder(world, file, sceneHandle, false);
  std::vector<GameObject*> roots = Build(world, builder, [&] { return builder.BuildScene(root); });
  world.EndBuild(roots);
  return roots;
}

std::vector<GameObject*> LoadSceneFile(World& world, const std::filesystem::path& file, int sceneHandle) {
  return LoadSceneText(world, ReadFile(file), file.string(), sceneHandle);
}

GameObject* LoadTemplateFile(World& world, const std::filesystem::path& file,
                             const std::function<void(GameObject*)>& onBuilt) {
  return LoadTemplateText(world, ReadFile(file), file.string(), onBuilt);
}

GameObject* LoadTemplateText(World& world, const std::string& text, const std::string& file,
                             const std::function<void(GameObject*)>& onBuilt) {
  const Json root = ParseContentJson(file, text);
  SceneBuilder builder(world, file, 0, true);
  GameObject* object = Build(world, builder, [&] {
    GameObject* built = builder.BuildTemplate(root);
    // Called between the two passes: the tree is complete, but its fields are still unloaded. An
    // exception from the callback discards the tree like any other failure.
    if (onBuilt) onBuilt(built);
    return built;
  });
  // Unlike a scene's, the template's root is not handed to EndBuild.
  world.EndBuild({});
  return object;
}

}  // namespace engine
