/*
 * Carries out a component's requests through its game object and that object's world. Names, tags
 * and the transform are read from the object each time, so they hold no copies here. Enabling and
 * coroutine calls go on to the world, so the component must be attached first.
 */
#include "engine/scene/component.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name; }
const std::string& Component::tag() const { return _gameObject->tag; }
bool Component::CompareTag(std::string_view t) const { return _gameObject->tag == t; }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  // The flag changes before the world is told, so isActiveAndEnabled already gives the new answer
  // during that call.
  _enabled = enabled;
  _gameObject->world().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

const std::string& Component::TypeName() const {
  static const std::string kUnregistered = "Component";
  return _type && !_type->name.empty() ? _type->name : kUnregistered;
}

RoutineHandle Component::StartCoroutine(Routine routine, Handle<Component> requester) {
  _hasRoutines = true;
  // The requester is marked too, because its destruction must also end the routine.
  if (Component* asker = requester.Get()) asker->_hasRoutines = true;
  return _gameObject->world().routines().Start(std::move(routine), this, requester);
}

void Component::StopCoroutine(RoutineHandle& handle) {
  if (handle) _gameObject->world().routines().Stop(handle.id());
}

void Component::StopAllCoroutines() { _gameObject->world().routines().StopOwnedBy(this); }

}  // namespace engine
