#pragma once
/// `LaunchLink`: a button that opens `link` behind the parental gate.
/// Without a `Button` on its object it logs "No Button Component to
/// launch." and stays inert; without a gate in the scene a click opens
/// nothing.

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::Tools {

class LaunchLink : public engine::MonoBehaviour {
 public:
  std::string link;

  void OnClick();

  void Awake() override;

  static void Describe(engine::Fields<LaunchLink>& f);
};

}  // namespace Oskavel::Tools
