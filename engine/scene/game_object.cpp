/*
 * Keeps one scene object: its components, its own active flag and its ties to parent, children and
 * scene. Each change is stored here first, then the World is told of changed flags and added
 * components and does the follow-up work. Activity tests walk up through _parentObject, collecting
 * children walks down through the Transforms, and the static searches go over the objects of the
 * current World.
 */
#include "engine/scene/game_object.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string n) : _world(&world), name(std::move(n)) {}

GameObject::~GameObject() {
  // Components go before the object; the Transform last.
  for (size_t i = _components.size(); i-- > 1;) _components[i].reset();
  // With three components the loop resets slots 2 and 1, which stay in the vector as null, and
  // this drops slot 0.
  _components.clear();
}

bool GameObject::activeInHierarchy() const { return _activeSelf && ParentsActive(); }

bool GameObject::ParentsActive() const {
  for (const GameObject* o = _parentObject; o != nullptr; o = o->_parentObject) {
    if (!o->_activeSelf) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  // Below an inactive parent nothing changes in the hierarchy.
  if (ParentsActive()) _world->ApplyActive(*this, active);
}

Scene* GameObject::scene() const {
  if (_isTemplate) return nullptr;
  const GameObject& root = _transform->parent() ? _transform->root().gameObject() : *this;
  return _world->scenes().GetSceneByHandle(root._sceneHandle);
}

void GameObject::MoveToScene(int sceneHandle) {
  // A child is left alone, because scene() reads the handle of the root only.
  if (_transform->parent() == nullptr) _sceneHandle = sceneHandle;
}

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  Component& c = *component;
  c._gameObject = this;
  c._type = &type;
  _components.push_back(std::move(component));
  // The component is already in the list when the World hears of it. The Transform is not
  // announced: _transform is then still null or points to this very component.
  if (_transform != nullptr && &c != _transform) _world->OnComponentAdded(c);
}

Component* GameObject::AddComponent(const ComponentType& type) {
  if (type.create == nullptr) return nullptr;
  std::unique_ptr<Component> component = type.create();
  Component* raw = component.get();
  Attach(std::move(component), type);
  return raw;
}

void GameObject::CollectChildren(std::vector<const GameObject*>& out, bool includeInactive) const {
  // An inactive object cuts off its whole subtree, even children whose own flag is set.
  if (!includeInactive && !activeInHierarchy()) return;
  out.push_back(this);
  for (const Transform* child : _transform->_children) {
    child->gameObject().CollectChildren(out, includeInactive);
  }
}

GameObject* GameObject::Find(std::string_view n) {
  World* w = World::Current();
  if (w == nullptr) return nullptr;
  for (GameObject* o : w->AllObjects(false)) {
    if (o->name == n) return o;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  World* w = World::Current();
  if (w == nullptr) return nullptr;
  for (GameObject* o : w->AllObjects(false)) {
    if (o->tag == t) return o;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  if (World* w = World::Current()) {
    for (GameObject* o : w->AllObjects(false)) {
      if (o->tag == t) out.push_back(o);
    }
  }
  return out;
}

}  // namespace engine
