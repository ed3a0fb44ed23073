/*
 * Turns pointer events into widget state and places the children of layout groups. In the slider
 * and the drop-down, SetValue wraps SetValueWithoutNotify, which limits the value and refreshes
 * what is shown, and invokes the callback just when the stored value changed. Pointer handlers
 * that change a value, click a button or open a list check IsInteractable first. Geometry is
 * written as RectTransform anchors, positions and sizes: the slider moves anchors by its fraction,
 * the drop-down builds its rows with AddRect, and SetLayout stacks children along one axis.
 */
#include <cmath>

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/slider.hpp"

namespace engine {

template <>
struct EnumNames<Slider::Direction> {
  static constexpr std::pair<Slider::Direction, const char*> values[] = {
      {Slider::Direction::LeftToRight, "LeftToRight"},
      {Slider::Direction::RightToLeft, "RightToLeft"},
      {Slider::Direction::BottomToTop, "BottomToTop"},
      {Slider::Direction::TopToBottom, "TopToBottom"}};
};

void Selectable::Describe(Fields<Selectable>& f) {
  f.Add("interactable", &Selectable::interactable)
      .Add("targetGraphic", &Selectable::targetGraphic)
      .Add("normalColor", &Selectable::normalColor)
      .Add("pressedColor", &Selectable::pressedColor)
      .Add("disabledColor", &Selectable::disabledColor);
}

// The key "value" binds the _value member itself, so a value stored through it passes neither the
// limits in SetValue nor onValueChanged.
void Slider::Describe(Fields<Slider>& f) {
  f.Inherit<Selectable>()
      .Add("minValue", &Slider::minValue)
      .Add("maxValue", &Slider::maxValue)
      .Add("wholeNumbers", &Slider::wholeNumbers)
      .Add("value", &Slider::_value)
      .Add("direction", &Slider::direction)
      .Add("fillRect", &Slider::fillRect)
      .Add("handleRect", &Slider::handleRect)
      .Add("onValueChanged", &Slider::onValueChanged);
}

void Dropdown::Describe(Fields<Dropdown>& f) {
  f.Inherit<Selectable>()
      .Add("options", &Dropdown::options)
      .Add("captionText", &Dropdown::captionText)
      .Add("itemHeight", &Dropdown::itemHeight)
      .Add("value", &Dropdown::_value)
      .Add("onValueChanged", &Dropdown::onValueChanged);
}

void LayoutGroup::Describe(Fields<LayoutGroup>& f) {
  f.Add("padding", &LayoutGroup::padding)
      .Add("spacing", &LayoutGroup::spacing)
      .Add("childAlignment", &LayoutGroup::childAlignment)
      .Add("childControlWidth", &LayoutGroup::childControlWidth)
      .Add("childControlHeight", &LayoutGroup::childControlHeight)
      .Add("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
      .Add("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}

TUMBO_COMPONENT(engine::Button, "Button");
TUMBO_COMPONENT(engine::Slider, "Slider");
TUMBO_COMPONENT(engine::Dropdown, "Dropdown");
TUMBO_COMPONENT(engine::VerticalLayoutGroup, "VerticalLayoutGroup");
TUMBO_COMPONENT(engine::HorizontalLayoutGroup, "HorizontalLayoutGroup");

void Selectable::OnPointerDown(PointerEventData&) {
  _pressed = IsInteractable();
  ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
  _pressed = false;
  ApplyTint();
}
void Selectable::OnPointerEnter(PointerEventData&) { _hovered = true; }
void Selectable::OnPointerExit(PointerEventData&) { _hovered = false; }

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (g == nullptr) return;
  // The base color is taken once, before the first tint. Later tints multiply this base and not
  // the graphic's present color, so repeated presses do not pile up; a color set on the graphic in
  // between is overwritten.
  if (!_baseKnown) {
    _baseColor = g->color;
    _baseKnown = true;
  }
  const Color tint = !IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor;
  g->color = _baseColor * tint;
}

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : InverseLerp(minValue, maxValue, _value);
}

// Clamping t first keeps the unclamped interpolation inside the range, also when it runs
// backwards: minValue 10, maxValue 0 and t 0.25 give 7.5.
void Slider::SetNormalizedValue(float t) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(t))); }

void Slider::SetValueWithoutNotify(float v) {
  // minValue may be the larger bound, so the two are sorted before they serve as limits.
  v = Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  _value = v;
  UpdateVisuals();
}

// Compares after limiting: in a range of 0 to 1 with the value at 1, SetValue(5) stores 1 again
// and stays silent. Listeners run once the value and visuals are updated.
void Slider::SetValue(float v) {
  const float before = _value;
  SetValueWithoutNotify(v);
  if (_value != before) onValueChanged.Invoke(_value);
}

// Turns a pointer position into a fraction along the slider's screen rect. With x 100 and width
// 200, a pointer at 150 gives 0.25, or 0.75 for RightToLeft. A span of zero or less returns before
// the division and keeps the value.
void Slider::SetFromPointer(Vector2 p) {
  const Rect r = gameObject().GetComponent<RectTransform>() != nullptr
                     ? gameObject().GetComponent<RectTransform>()->screenRect()
                     : Rect{};
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float span = horizontal ? r.width : r.height;
  if (span <= 0) return;
  float t = horizontal ? (p.x - r.x) / span : (p.y - r.y) / span;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.position);
}

// The pointer may leave the rect during a drag; SetNormalizedValue then holds the value at the
// nearer end.
void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  // The fill stretches from the starting side: at t 0.25 its anchors run from 0 to 0.25, or from
  // 0.75 to 1 when reversed. The other axis keeps the full 0 to 1.
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 lo{0, 0};
    Vector2 hi{1, 1};
    if (reversed) {
      lo[axis] = 1 - t;
    } else {
      hi[axis] = t;
    }
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 lo{0, 0};
    Vector2 hi{1, 1};
    // Both anchors meet at one point on the slider's axis, so the handle moves with t while its
    // sizeDelta alone sets its length there.
    lo[axis] = hi[axis] = reversed ? 1 - t : t;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

namespace {

// One row of an open drop-down list. It takes the press itself, so the
// drop-down it hangs under does not.
class DropdownItem : public Component, public IPointerDownHandler, public IPointerClickHandler {
 public:
  Handle<Dropdown> owner;
  int index = 0;
  void OnPointerDown(PointerEventData&) override {}
  void OnPointerClick(PointerEventData&) override {
    if (Dropdown* d = owner.Get()) {
      // The value is set first because Hide destroys the list that holds this row.
      d->SetValue(index);
      d->Hide();
    }
  }
};

RectTransform* AddRect(GameObject& o, Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 position, Vector2 size) {
  o.transform().SetParent(&parent, false);
  RectTransform* r = o.AddComponent<RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

}  // namespace

void Dropdown::SetValueWithoutNotify(int v) {
  // Without options the upper limit would be -1, so 0 is stored instead. With three options, 7
  // becomes 2.
  _value = options.empty() ? 0 : Clamp(v, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  const int before = _value;
  SetValueWithoutNotify(v);
  if (_value != before) onValueChanged.Invoke(_value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t, {}});
  RefreshShownValue();
}

// Resets the value without invoking onValueChanged.
void Dropdown::ClearOptions() {
  options.clear();
  _value = 0;
  RefreshShownValue();
}

// The range is tested here because options and _value can change without passing through SetValue;
// an index outside the options shows an empty caption.
void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get()) {
    caption->text = _value >= 0 && _value < static_cast<int>(options.size())
                        ? options[static_cast<size_t>(_value)].text
                        : "";
  }
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  if (isExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  if (isExpanded() || options.empty()) return;
  World& world = gameObject().world();
  GameObject* list = world.CreateGameObject("Dropdown List");
  const float height = itemHeight * static_cast<float>(options.size());
  // Anchored to the bottom edge with its pivot at its own top, the list hangs below the drop-down
  // at the same width. Three options of height 20 make it 60 high.
  AddRect(*list, transform(), {0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, height});
  list->AddComponent<Image>()->color = Color{1, 1, 1, 1};
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* row = world.CreateGameObject("Item " + std::to_string(i) + ": " + options[i].text);
    // Rows hang from the list's top edge, so row 2 at height 20 sits at y -40.
    AddRect(*row, list->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -itemHeight * static_cast<float>(i)},
            {0, itemHeight});
    row->AddComponent<Image>()->color =
        static_cast<int>(i) == _value ? Color{0.8f, 0.8f, 0.8f, 1} : Color{1, 1, 1, 1};
    DropdownItem* item = row->AddComponent<DropdownItem>();
    item->owner = this;
    item->index = static_cast<int>(i);
    GameObject* label = world.CreateGameObject("Item Label");
    // On a stretched axis sizeDelta adds to the parent's size: -20 with a centred pivot leaves 10
    // units free on either side.
    AddRect(*label, row->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    Text* text = label->AddComponent<Text>();
    text->text = options[i].text;
    text->alignment = TextAnchor::MiddleLeft;
    text->raycastTarget = false;
  }
  _list = list;
}

void Dropdown::Hide() {
  if (GameObject* list = _list.Get()) {
    // Deactivated first, so the list is already inactive whenever the world carries out the
    // removal.
    list->SetActive(false);
    list->world().Destroy(list);
  }
  _list = nullptr;
}

void Dropdown::OnDisable() { Hide(); }

// Stacks the active children from the leading padding onwards; childAlignment places them across
// the stacking axis.
void LayoutGroup::SetLayout() {
  RectTransform* self = gameObject().GetComponent<RectTransform>();
  if (self == nullptr) return;
  const float s = self->scaleFactor();
  const Rect area = self->screenRect();
  // Screen sizes are divided by the scale factor because anchoredPosition and sizeDelta are
  // unscaled: 400 at scale 2 becomes 200.
  const Vector2 size = area.size() / s;
  const bool v = vertical();
  const int along = v ? 1 : 0;
  const int across = v ? 0 : 1;
  const bool controlAcross = v ? childControlWidth : childControlHeight;
  const bool expandAcross = v ? childForceExpandWidth : childForceExpandHeight;
  const float innerAcross =
      v ? size.x - static_cast<float>(padding.horizontal()) : size.y - static_cast<float>(padding.vertical());
  // The alignment value counts through a grid of three columns, so 5 means column 2, row 1.
  const int column = static_cast<int>(childAlignment) % 3;
  const int row = static_cast<int>(childAlignment) / 3;
  // Positions are measured from the group's top-left corner, y down.
  float cursor = v ? static_cast<float>(padding.top) : static_cast<float>(padding.left);
  for (int i = 0; i < transform().childCount(); ++i) {
    GameObject& child = transform().GetChild(i)->gameObject();
    // Skipped children do not advance the cursor and so leave no gap.
    if (!child.activeSelf()) continue;
    RectTransform* r = child.GetComponent<RectTransform>();
    if (r == nullptr) continue;
    Vector2 childSize = r->screenRect().size() / s;
    if (controlAcross && expandAcross) childSize[across] = innerAcross;
    // With 200 inside and a child of 80, 120 is free: the child starts 0, 60 or 120 past the
    // padding.
    const float free = innerAcross - childSize[across];
    const int place = v ? column : row;
    const float acrossStart =
        (v ? static_cast<float>(padding.left) : static_cast<float>(padding.top)) + (place == 0   ? 0
                                                                                    : place == 1 ? free * 0.5f
                                                                                                 : free);
    // Pinning both anchors to the parent's top-left corner makes sizeDelta the child's whole size,
    // so laying out again measures the same size.
    r->anchorMin = r->anchorMax = {0, 1};
    r->sizeDelta = childSize;
    Vector2 topLeft{0, 0};
    topLeft[along] = cursor;
    topLeft[across] = acrossStart;
    // Moves from the top-left corner, y down, to the pivot, y up: a 100 by 20 child at (10, 30)
    // with a centred pivot gets (60, -40).
    r->anchoredPosition = {topLeft.x + r->pivot.x * childSize.x, -topLeft.y - (1 - r->pivot.y) * childSize.y};
    cursor += childSize[along] + spacing;
  }
}

}  // namespace engine
