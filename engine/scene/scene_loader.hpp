#pragma once
/// Scene and template files.
///
/// A scene file: `{"objects": [object, ...]}`. A template file is one object.
/// An object:
///     {"name": "Platform", "id": "platform", "tag": "Untagged", "layer": 0,
///      "active": true, "position": [0, 1, 0], "rotation": [0, 0, 0],
///      "scale": [1, 1, 1], "components": [{"type": "Rigidbody", "id": "body",
///      "enabled": true, "isKinematic": true}], "children": [object, ...]}
/// or a template copy: `{"template": "Crate", "name": ..., "position": ...}`.
/// Only "components" entries carry a "type"; every other key of a component
/// entry is a field of that type (see fields.hpp for values, references and
/// event lists).
/// "id"s are unique within the file. Any error (malformed JSON, an unknown
/// key, type or field, a value of the wrong type, a reference to a missing
/// object, a required field left empty) throws ContentError naming the file,
/// the JSON pointer and the problem, and nothing of the file remains.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;
class GameObject;

/// Builds the objects of a scene file into the scene `sceneHandle`. The
/// objects are not woken: the caller ends the world's build.
std::vector<GameObject*> LoadSceneFile(World& world, const std::filesystem::path& file, int sceneHandle);
/// Builds the objects of scene JSON text (tests); `file` names it in errors.
std::vector<GameObject*> LoadSceneText(World& world, const std::string& text, const std::string& file,
                                       int sceneHandle);
/// Builds a template's object tree, marked as a template. `onBuilt` runs
/// with the root once the objects exist and before their fields load, so the
/// caller can register it and the template's fields may refer to the
/// template itself (its copies then refer to themselves).
GameObject* LoadTemplateFile(World& world, const std::filesystem::path& file,
                             const std::function<void(GameObject*)>& onBuilt = nullptr);
/// The same for template JSON text held in memory; `file` names it in errors.
GameObject* LoadTemplateText(World& world, const std::string& text, const std::string& file,
                             const std::function<void(GameObject*)>& onBuilt = nullptr);

}  // namespace engine
