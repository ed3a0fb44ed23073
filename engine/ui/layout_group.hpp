#pragma once
/// Layout groups place the active children of their object one after the
/// other. `VerticalLayoutGroup` stacks them from the top down,
/// `HorizontalLayoutGroup` from the left, inside `padding`, `spacing` apart.
/// A child keeps its own size along the axis unless the group controls it
/// (`childControlHeight` / `childControlWidth`: the child then keeps its
/// size too, as no preferred sizes exist, but it is stretched across with
/// `childForceExpand...`). Across the axis, a controlled and force-expanded
/// child fills the group's width (or height); otherwise it is placed by
/// `childAlignment`. Children get top-left anchors and pivot-correct
/// positions. The UI system applies the layout every frame before input is
/// hit-tested and before drawing; `SetLayout` applies it at once.

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  static void Describe(Fields<RectOffset>& f) {
    f.Add("left", &RectOffset::left)
        .Add("right", &RectOffset::right)
        .Add("top", &RectOffset::top)
        .Add("bottom", &RectOffset::bottom);
  }
  [[nodiscard]] int horizontal() const { return left + right; }
  [[nodiscard]] int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  static void Describe(Fields<LayoutGroup>& f);

  /// Places the children now.
  void SetLayout();
  [[nodiscard]] virtual bool vertical() const = 0;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  static void Describe(Fields<VerticalLayoutGroup>& f) { f.Inherit<LayoutGroup>(); }
  [[nodiscard]] bool vertical() const override { return true; }
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  static void Describe(Fields<HorizontalLayoutGroup>& f) { f.Inherit<LayoutGroup>(); }
  [[nodiscard]] bool vertical() const override { return false; }
};

}  // namespace engine
