#pragma once
/// `PhysicMaterial`: the surface of a collider, a plain record that scene files
/// set field by field, and the rule that combines two surfaces in a contact.

#include <cstdint>

namespace engine {

template <class T>
class Fields;

/// How the values of two touching surfaces combine. When the two surfaces ask
/// for different modes the one listed later here wins:
/// Average < Minimum < Multiply < Maximum. Values are the ones scene files store.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

struct PhysicMaterial {
  /// Friction while sliding, usually in [0, 1]. The simulation uses one
  /// friction coefficient: this one.
  float dynamicFriction = 0.6f;
  /// Friction at rest; stored for scene files.
  float staticFriction = 0.6f;
  /// Restitution in [0, 1]: 0 does not bounce, 1 bounces without losing speed.
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  /// Scene files name these fields as above.
  static void Describe(Fields<PhysicMaterial>& f);

  friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

/// The combined value of `a` (mode `modeA`) and `b` (mode `modeB`) under the
/// rule above.
[[nodiscard]] float CombineMaterialValue(float a, PhysicMaterialCombine modeA, float b,
                                         PhysicMaterialCombine modeB);

}  // namespace engine
