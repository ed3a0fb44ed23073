#pragma once
/// `ClickButton`: a diagnostic. Each frame the left mouse button goes down,
/// it casts a ray from the main camera through the mouse against layers 0
/// and 3 and logs "This is BlueButton" when it hits an object of that name,
/// else "This is NOT BlueButton" followed by the name of what it hit, if
/// anything.

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::Tools {

class ClickButton : public engine::MonoBehaviour {
 public:
  void Update() override;
  static void Describe(engine::Fields<ClickButton>&) {}
};

}  // namespace Oskavel::Tools
