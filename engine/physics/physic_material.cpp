/*
 * Merges one property of two touching surfaces into a single value, using the higher-ranked of
 * their two modes.
 */
#include "engine/physics/physic_material.hpp"

#include <algorithm>

namespace engine {

namespace {
// Separate from the enum values, which store Multiply below Minimum.
int Priority(PhysicMaterialCombine mode) {
  switch (mode) {
    case PhysicMaterialCombine::Average:
      return 0;
    case PhysicMaterialCombine::Minimum:
      return 1;
    case PhysicMaterialCombine::Multiply:
      return 2;
    case PhysicMaterialCombine::Maximum:
      return 3;
  }
  return 0;
}
}  // namespace

float CombineMaterialValue(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
  // Average with 0.2 against Maximum with 0.8 picks Maximum and gives 0.8; equal ranks mean equal
  // modes.
  const PhysicMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
  switch (mode) {
    case PhysicMaterialCombine::Average:
      return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

}  // namespace engine
