#pragma once
/// `Push_Emitter`: a push button. A press notifies `receivers` in order. As a
/// receiver itself (another button's), a notification flips its component's
/// enabled flag; a disabled button is not pressed and sends nothing. Writes
/// "Press " and its object's name to the log at each press.

#include <vector>

#include "game/contraptions/receivers.hpp"
#include "toolkit/touch/touchable.hpp"

namespace Oskavel::TumboKruffel {

class Push_Emitter : public Push_Receiver, public Tools::ITouchable {
 public:
  std::vector<engine::Handle<Push_Receiver>> receivers;
  /// Returned as `IdInterraction`; nothing sets it.
  int idTouch = 0;

  static void Describe(engine::Fields<Push_Emitter>& f);

  [[nodiscard]] int IdInterraction() const override { return idTouch; }
  /// Always true.
  [[nodiscard]] bool Enabled() const override { return true; }
  /// Raises `engine::NotImplementedError`.
  void Enabled(bool value) override;
  void OnPress(Tools::PointerData& pe) override;
  /// Flips this component's enabled flag.
  void OnNotify() override { SetEnabled(!enabled()); }
  /// Notifies `receivers` unless this component is disabled.
  void SendNotify();
};

}  // namespace Oskavel::TumboKruffel
