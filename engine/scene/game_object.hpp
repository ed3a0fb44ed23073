#pragma once
/// `GameObject`: a named scene object with a tag, a layer, an active flag, a
/// `Transform` (always its first component) and further components. The
/// world owns it; `World::Destroy` deletes it at the end of the frame.
///
/// Active flags: `activeSelf` is the object's own flag; `activeInHierarchy`
/// is true when it and all its parents are active. Only objects active in the
/// hierarchy wake, update and run routines. Deactivating stops the routines of
/// every component below it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class Component;
class Transform;
class World;
struct ComponentType;
struct Scene;

class GameObject final : public Object {
  // First (the flags fill the base's tail), so that activation and component
  // lookups read one cache line.
  bool _activeSelf = true;
  bool _isTemplate = false;
  bool _destroyQueued = false;
  Transform* _transform = nullptr;
  /// The object of the transform's parent, kept by `Transform::SetParent`:
  /// the active test walks these without reading the transforms.
  GameObject* _parentObject = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  World* _world = nullptr;
  int _sceneHandle = 0;

 public:
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  /// Physics and camera layer, 0..31.
  int layer = 0;

  [[nodiscard]] bool activeSelf() const { return _activeSelf; }
  [[nodiscard]] bool activeInHierarchy() const;
  /// Changing the flag calls OnDisable/OnEnable (and Awake the first time) on
  /// the components of this object and its children whose state changes.
  void SetActive(bool active);

  [[nodiscard]] Transform& transform() const { return *_transform; }
  [[nodiscard]] World& world() const { return *_world; }
  /// The scene the object belongs to (its root's scene); null for templates.
  [[nodiscard]] Scene* scene() const;
  [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }
  /// True for template roots and their children: never awake, never found.
  [[nodiscard]] bool isTemplate() const { return _isTemplate; }

  /// Creates a component; on an active object it wakes and enables at once.
  template <class T>
  T* AddComponent();
  /// By registered type; null if the type cannot be created.
  Component* AddComponent(const ComponentType& type);

  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const;
  /// This object first, then its children depth first; inactive objects only
  /// when `includeInactive`.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object first, then its parents.
  template <class T>
  [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  /// Moves a root object to another loaded scene (by handle); children follow
  /// their root.
  void MoveToScene(int sceneHandle);

  /// The first active object with this name in the loaded scenes; null if none.
  [[nodiscard]] static GameObject* Find(std::string_view name);
  [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
  [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Transform;
  friend class SceneBuilder;
  GameObject(World& world, std::string name);
  void Attach(std::unique_ptr<Component> component, const ComponentType& type);
  void CollectChildren(std::vector<const GameObject*>& out, bool includeInactive) const;
  /// Every parent up to the root is active.
  [[nodiscard]] bool ParentsActive() const;

};

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : _components) {
    if (c == nullptr) continue;
    if (T* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : _components) {
    if (c == nullptr) continue;
    if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<const GameObject*> objects;
  CollectChildren(objects, includeInactive);
  for (const GameObject* o : objects) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<const GameObject*> objects;
  CollectChildren(objects, includeInactive);
  std::vector<T*> out;
  for (const GameObject* o : objects) {
    for (T* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace engine

#include "engine/scene/transform.hpp"

namespace engine {

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = _transform; t != nullptr; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (!includeInactive && !o.activeInHierarchy()) continue;
    if (T* c = o.GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> out;
  for (const Transform* t = _transform; t != nullptr; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (!includeInactive && !o.activeInHierarchy()) continue;
    for (T* c : o.GetComponents<T>()) out.push_back(c);
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

}  // namespace engine
