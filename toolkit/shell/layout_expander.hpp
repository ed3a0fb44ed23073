#pragma once
/// UI list containers that resize to hold exactly their children, along the
/// axis of the layout group on their object.
///
/// `LayoutExpander` (horizontal or vertical group): the size is the padding
/// along the axis, plus the spacing between the children, plus each child's
/// own size, or `itemSize` per active child when the group controls the
/// children's size (`fixedSize`); truncated to whole units. Each enable reads
/// the group and resizes once, or, with `autoUpdate`, a frame later and then
/// whenever the number of children changes.
///
/// `VerticalLayoutExpand` (vertical group): on enable and whenever the
/// number of children changes, the height becomes the padding, spacing and
/// every child's height, or 0 without children; the width delta becomes 0.
///
/// Both follow the number of children only; disabling stops their routine.

#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/layout_group.hpp"

namespace Oskavel::Tools {

class LayoutExpander : public engine::MonoBehaviour {
 public:
  float itemSize = 0;
  bool autoUpdate = false;
  engine::Handle<engine::LayoutGroup> layout;
  bool vertical = false;
  bool fixedSize = false;
  int count = 0;
  bool started = false;
  bool abort = false;

  void SetRectSize();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(engine::Fields<LayoutExpander>& f);

 private:
  engine::Routine Watch();
  engine::RoutineHandle _routine;
};

class VerticalLayoutExpand : public engine::MonoBehaviour {
 public:
  engine::Handle<engine::VerticalLayoutGroup> layout;
  int count = -1;
  float size = 0;
  bool started = false;
  bool abort = false;

  void SetRectSize();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(engine::Fields<VerticalLayoutExpand>& f);

 private:
  engine::Routine Watch();
  engine::RoutineHandle _routine;
};

}  // namespace Oskavel::Tools
