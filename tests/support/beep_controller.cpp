/*
 * Registers `BeepController` as a component under the name "Tests.BeepController".
 */
#include "support/beep_controller.hpp"

#include "engine/scene/component_type.hpp"

namespace Tests {
TUMBO_COMPONENT(BeepController, "Tests.BeepController");
}  // namespace Tests
