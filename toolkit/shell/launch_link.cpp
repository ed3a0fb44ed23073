/*
 * Connects the object's button to OnClick at Awake and leaves the opening of the link to the
 * parental gate, which receives the link text at each click.
 */
#include "toolkit/shell/launch_link.hpp"

#include "engine/scene/component_type.hpp"
#include "toolkit/shell/button_hook.hpp"
#include "toolkit/shell/parental_check_manager.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(LaunchLink, "Oskavel.Tools.LaunchLink");

void LaunchLink::Describe(engine::Fields<LaunchLink>& f) {
  f.Add("link", &LaunchLink::link);
  f.Operation<&LaunchLink::OnClick>("OnClick");
}

void LaunchLink::Awake() { detail::HookButton(*this, "No Button Component to launch."); }

void LaunchLink::OnClick() { ParentalCheckManager::OpenBehindGate(link); }

}  // namespace Oskavel::Tools
