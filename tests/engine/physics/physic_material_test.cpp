/*
 * Checks how two contact materials' values combine when their modes differ, in both argument
 * orders.
 */
#include "engine/physics/physic_material.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

using C = PhysicMaterialCombine;

// Priority rises from Average through Minimum and Multiply to Maximum, so Minimum with Multiply
// gives 0.2 * 0.8 = 0.16.
TEST(PhysicMaterial, CombineUsesTheModeOfHigherPriority) {
  struct Case {
    C a;
    C b;
    float expected;
  };
  // Values 0.2 and 0.8.
  const Case cases[] = {
      {C::Average, C::Average, 0.5f},  {C::Average, C::Minimum, 0.2f}, {C::Minimum, C::Multiply, 0.16f},
      {C::Multiply, C::Maximum, 0.8f}, {C::Maximum, C::Average, 0.8f}, {C::Multiply, C::Average, 0.16f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CombineMaterialValue(0.2f, c.a, 0.8f, c.b), c.expected)
        << static_cast<int>(c.a) << " with " << static_cast<int>(c.b);
    EXPECT_FLOAT_EQ(CombineMaterialValue(0.8f, c.b, 0.2f, c.a), c.expected) << "symmetric";
  }
}

}  // namespace
}  // namespace engine
