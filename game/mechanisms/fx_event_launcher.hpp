#pragma once
/// `FXeventLauncher`: `LaunchFXevent()`, called by animation events, puts a
/// copy of the smoke template `FxSmoke` at `FXpos`'s world position and
/// rotation (a root object of the active scene). Either left unset, it does
/// nothing.

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

class FXeventLauncher : public engine::MonoBehaviour {
 public:
  engine::Handle<engine::GameObject> FxSmoke;
  engine::Handle<engine::Transform> FXpos;

  void LaunchFXevent();

  static void Describe(engine::Fields<FXeventLauncher>& f);
};
