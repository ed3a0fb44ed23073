#pragma once
/// `Extensions_Component`: copying one component's state into another.

#include <string>

#include "engine/scene/component.hpp"

namespace Oskavel::Tools::Extensions {

class Extensions_Component {
 public:
  /// `obj` as T after copying `other`'s state into it: every field of the
  /// type's field description (what scene files set), in their order, with
  /// references kept as they are. Identity is not copied: the object the
  /// component belongs to, its enabled flag, its registrations and its
  /// run-time state stay. A field whose copy fails logs "Can't resolve
  /// property : " + its name + " of " + the type's dotted name, and the copy
  /// goes on. Two components not of exactly the same type raise
  /// `engine::Error` "Type not compatible Exception". A missing `obj` gives
  /// none; a missing `other` copies nothing.
  template <class T>
  static T* GetCopyOf(engine::Component* obj, const T* other) {
    if (obj == nullptr) return nullptr;
    if (other != nullptr) CopyFields(*obj, *other);
    return dynamic_cast<T*>(obj);
  }

  /// The copy itself, with the type check.
  static void CopyFields(engine::Component& obj, const engine::Component& other);
};

}  // namespace Oskavel::Tools::Extensions
