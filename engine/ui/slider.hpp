#pragma once
/// `Slider`: a value between `minValue` and `maxValue` (whole numbers with
/// `wholeNumbers`) set by pressing or dragging along its rectangle in
/// `direction`. A change invokes `onValueChanged` with the new value;
/// `SetValueWithoutNotify` does not. `fillRect` is stretched from the start
/// to the value and `handleRect` placed at it.

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Event<float> onValueChanged;

  static void Describe(Fields<Slider>& f);

  [[nodiscard]] float value() const { return _value; }
  /// Clamped to the range (and rounded with `wholeNumbers`).
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// The value as a fraction of the range; 0 for an empty range.
  [[nodiscard]] float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnValidate() override { SetValueWithoutNotify(_value); }
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  void SetFromPointer(Vector2 screen);
  void UpdateVisuals();
  float _value = 0;
};

}  // namespace engine
