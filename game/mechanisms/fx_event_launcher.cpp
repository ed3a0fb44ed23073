/*
 * Spawns a copy of a template at a marker's world pose when LaunchFXevent is invoked.
 */
#include "game/mechanisms/fx_event_launcher.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

TUMBO_COMPONENT(FXeventLauncher, "FXeventLauncher");

void FXeventLauncher::Describe(engine::Fields<FXeventLauncher>& f) {
  f.Add("FxSmoke", &FXeventLauncher::FxSmoke).Add("FXpos", &FXeventLauncher::FXpos);
  f.Operation<&FXeventLauncher::LaunchFXevent>("LaunchFXevent");
}

void FXeventLauncher::LaunchFXevent() {
  // Both handles are resolved on each call, so a change of template or marker takes effect at the
  // next launch.
  const engine::GameObject* smoke = FxSmoke.Get();
  const engine::Transform* at = FXpos.Get();
  if (smoke == nullptr || at == nullptr) return;
  engine::World::Current()->Instantiate(*smoke, at->position(), at->rotation());
}
