#pragma once
/// `Container<T>`: one named resource of a controller, edited in the level
/// editor; playing it makes a player of type T.

#include <memory>
#include <string>

#include "engine/scene/transform.hpp"
#include "toolkit/core/guids.hpp"

namespace Oskavel::Tools {

template <class T>
class Container {
 public:
  virtual ~Container() = default;

  GUIDSelect name;

  /// The container's GUID id.
  [[nodiscard]] const std::string& Id() const { return name.value; }
  /// Its display name in the default GUID table ("" without one).
  [[nodiscard]] std::string Name() const { return name.Name(); }

  /// Starts playing on `obj` (the controller's own transform); the new
  /// player, or null when nothing was started.
  virtual std::shared_ptr<T> Play(engine::Transform& obj) = 0;

  static void Describe(engine::Fields<Container>& f) { f.Add("name", &Container::name); }
};

}  // namespace Oskavel::Tools
