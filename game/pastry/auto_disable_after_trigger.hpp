#pragma once
/// `AutoDisableAfterTrigger`: deactivates `toDisable` when the pastry (tag
/// "base") enters, and in every physics step from the `fixedUpdateQt`-th
/// after each enabling on (the first with the default 0). Loading it without
/// `toDisable` logs the error "Target to disable not set on
/// AutoDisableAfterTrigger " and the object's name.

#include <cstdint>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"

namespace Oskavel::TumboKruffel {

class AutoDisableAfterTrigger : public engine::MonoBehaviour {
 public:
  engine::Handle<engine::GameObject> toDisable;
  /// Stored with the level; nothing reads it.
  bool autoDisableAfterFixedUpdate = false;
  /// Physics steps after enabling.
  int32_t fixedUpdateQt = 0;

  /// Run-time state: physics steps counted since the last enabling.
  [[nodiscard]] int32_t time() const { return _time; }

  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnValidate() override;

  static void Describe(engine::Fields<AutoDisableAfterTrigger>& f);

 private:
  void Deactivate();

  int32_t _time = 0;
};

}  // namespace Oskavel::TumboKruffel
