#pragma once
/// `Selectable`: the base of interactive widgets. A widget that is not
/// `interactable` still takes pointer hits (it hides what is behind it) but
/// does nothing with them. `targetGraphic` is tinted `normalColor`,
/// `pressedColor` while pressed and `disabledColor` when not interactable.
///
/// `Button`: invokes `onClick` when a pointer is pressed and released over
/// it while it is interactable, active and enabled.

#include "engine/ui/event.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_event.hpp"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Handle<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

  static void Describe(Fields<Selectable>& f);

  [[nodiscard]] bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  [[nodiscard]] bool isPressed() const { return _pressed; }
  [[nodiscard]] bool isHovered() const { return _hovered; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void LateUpdate() override { ApplyTint(); }

 protected:
  void ApplyTint();

 private:
  bool _pressed = false;
  bool _hovered = false;
  // The graphic's own colour before tinting.
  Color _baseColor{1, 1, 1, 1};
  bool _baseKnown = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  static void Describe(Fields<Button>& f) { f.Inherit<Selectable>().Add("onClick", &Button::onClick); }
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
