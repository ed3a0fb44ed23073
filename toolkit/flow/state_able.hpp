#pragma once
/// `StateAble`: a component that the game states switch on and off. It
/// registers for the states its type is listed under when it starts, and
/// unregisters when it is destroyed; a type the database does not list is
/// never registered and keeps its enabled flag.

#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace Oskavel::Tools {

class StateAble : public engine::Component {
 public:
  /// The state ids of this component's type; empty without a database, null
  /// when the type is not listed.
  [[nodiscard]] const std::vector<std::string>* GetStates() const;
  /// Disables this component. Overrides call this first.
  virtual void OnStateDisable(const std::string& newState);
  /// Enables this component. Overrides call this first.
  virtual void OnStateEnable(const std::string& oldState);

 protected:
  /// Overrides call these base versions.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Oskavel::Tools
