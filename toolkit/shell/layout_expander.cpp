/*
 * Sizes an object's rectangle to fit its children, using the spacing and padding of a layout
 * group. LayoutExpander works along the group's own axis and either measures once on enable or
 * keeps watching; VerticalLayoutExpand handles height only and watches whenever enabled. Both
 * watchers are coroutines that sleep until the child count differs from count. OnDisable stops
 * them and resets the flags for the next enable.
 */
#include "toolkit/shell/layout_expander.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(LayoutExpander, "Oskavel.Tools.LayoutExpander");
TUMBO_COMPONENT(VerticalLayoutExpand, "Oskavel.Tools.VerticalLayoutExpand");

namespace {

int ChildCount(const engine::Component& c) { return c.transform().childCount(); }

/// The child's rectangle size along the axis (0 for a child without one).
float ChildSize(const engine::Transform& child, bool vertical) {
  const auto* rect = child.gameObject().GetComponent<engine::RectTransform>();
  if (rect == nullptr) return 0;
  return vertical ? rect->rect().height : rect->rect().width;
}

}  // namespace

void LayoutExpander::Describe(engine::Fields<LayoutExpander>& f) {
  f.Add("itemSize", &LayoutExpander::itemSize).Add("autoUpdate", &LayoutExpander::autoUpdate);
  f.Add("layout", &LayoutExpander::layout);
  f.Operation<&LayoutExpander::SetRectSize>("SetRectSize");
}

// Adds padding, gaps and child sizes, then cuts the fraction off. Three active children of
// itemSize 50 with spacing 10 and total padding 20 give 20 + 20 + 150 = 190.
void LayoutExpander::SetRectSize() {
  const engine::LayoutGroup* group = layout.Get();
  auto* rect = GetComponent<engine::RectTransform>();
  if (group == nullptr || rect == nullptr) return;
  const engine::Transform& t = transform();
  const int children = t.childCount();
  // There is one gap fewer than children; without the test an empty group would subtract one
  // spacing.
  float sum = children > 0 ? group->spacing * static_cast<float>(children - 1) : 0;
  sum += static_cast<float>(vertical ? group->padding.vertical() : group->padding.horizontal());
  for (int i = 0; i < children; ++i) {
    const engine::Transform* child = t.GetChild(i);
    if (child == nullptr) continue;
    if (!fixedSize) {
      sum += ChildSize(*child, vertical);
    } else if (child->gameObject().activeSelf()) {
      sum += itemSize;
    }
  }
  (vertical ? rect->sizeDelta.y : rect->sizeDelta.x) = static_cast<float>(static_cast<int>(sum));
}

void LayoutExpander::OnEnable() {
  if (layout.Get() == nullptr) layout = GetComponent<engine::LayoutGroup>();
  if (const engine::LayoutGroup* group = layout.Get()) {
    vertical = group->vertical();
    // When the group controls child size along the axis, itemSize is used instead of the measured
    // rectangles. Axis and mode are read only here, so later changes to the group wait for the
    // next enable.
    fixedSize = vertical ? group->childControlHeight : group->childControlWidth;
  }
  count = ChildCount(*this);
  if (!autoUpdate) {
    SetRectSize();
    return;
  }
  // Prevents a second watcher while one is running.
  if (!started) {
    started = true;
    _routine = StartCoroutine(Watch());
  }
}

engine::Routine LayoutExpander::Watch() {
  // Children added during the enabling frame are included in the first measurement. Since count
  // still holds the earlier number, another pass follows.
  co_await engine::NextFrame{};
  while (!abort) {
    SetRectSize();
    // Only a changed child count or abort ends the wait; resizing a child does not trigger a new
    // measurement.
    co_await engine::WaitUntil{[this] { return abort || ChildCount(*this) != count; }};
    count = ChildCount(*this);
  }
  started = false;
  abort = false;
}

void LayoutExpander::OnDisable() {
  StopCoroutine(_routine);
  // A stopped routine does not reach its own last lines, so the flags are reset here. With started
  // left true, the next enable would start no watcher.
  started = false;
  abort = false;
}

void VerticalLayoutExpand::Describe(engine::Fields<VerticalLayoutExpand>& f) {
  f.Add("layout", &VerticalLayoutExpand::layout);
  f.Operation<&VerticalLayoutExpand::SetRectSize>("SetRectSize");
}

void VerticalLayoutExpand::SetRectSize() {
  const engine::LayoutGroup* group = layout.Get();
  auto* rect = GetComponent<engine::RectTransform>();
  if (group == nullptr || rect == nullptr) return;
  const engine::Transform& t = transform();
  const int children = t.childCount();
  // An empty group gets height 0, without padding. Children of 30 and 40 with spacing 5 and total
  // padding 10 give 10 + 5 + 70 = 85.
  size = 0;
  if (children > 0) {
    size = static_cast<float>(group->padding.vertical()) + group->spacing * static_cast<float>(children - 1);
    for (int i = 0; i < children; ++i) {
      if (const engine::Transform* child = t.GetChild(i)) size += ChildSize(*child, true);
    }
  }
  // Also sets the horizontal sizeDelta to 0, unlike LayoutExpander, which leaves the other axis
  // alone.
  rect->sizeDelta = {0, static_cast<float>(static_cast<int>(size))};
}

void VerticalLayoutExpand::OnEnable() {
  if (layout.Get() == nullptr) layout = GetComponent<engine::VerticalLayoutGroup>();
  // No child count equals -1, so the first wait is met at once and even an empty group is sized.
  count = -1;
  StopCoroutine(_routine);
  started = true;
  _routine = StartCoroutine(Watch());
}

engine::Routine VerticalLayoutExpand::Watch() {
  while (!abort) {
    co_await engine::WaitUntil{[this] { return abort || ChildCount(*this) != count; }};
    // An abort leaves before the rectangle is touched again.
    if (abort) break;
    count = ChildCount(*this);
    SetRectSize();
  }
  started = false;
  abort = false;
}

void VerticalLayoutExpand::OnDisable() {
  StopCoroutine(_routine);
  started = false;
  abort = false;
}

}  // namespace Oskavel::Tools
