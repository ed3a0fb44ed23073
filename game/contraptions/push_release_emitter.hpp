#pragma once
/// `PushRelease_Emitter`: a press-and-release button. A press notifies
/// `pushReceivers`; the first release record of any pointer after it (the
/// manager's synthetic `Cancel` included) takes its release handler out of
/// the touch manager's list and notifies `releaseReceivers`. As a receiver,
/// a notification flips its component's enabled flag; while disabled it
/// sends nothing. Writes "Press " and "Release " with its object's name to
/// the log.

#include <vector>

#include "game/contraptions/receivers.hpp"
#include "toolkit/touch/touchable.hpp"

namespace Oskavel::TumboKruffel {

class PushRelease_Emitter : public Push_Receiver, public Tools::ITouchableAndRelease {
 public:
  std::vector<engine::Handle<Push_Receiver>> pushReceivers;
  std::vector<engine::Handle<Push_Receiver>> releaseReceivers;

  static void Describe(engine::Fields<PushRelease_Emitter>& f);

  /// Raises `engine::NotImplementedError`; the touch manager never reads it.
  [[nodiscard]] int IdInterraction() const override;
  /// Always true.
  [[nodiscard]] bool Enabled() const override { return true; }
  /// Raises `engine::NotImplementedError`.
  void Enabled(bool value) override;
  void OnPress(Tools::PointerData& pe) override;
  void OnRelease(Tools::PointerData& pe) override;
  void OnNotify() override { SetEnabled(!enabled()); }
  void SendNotifyPush();
  void SendNotifyRelease();
};

}  // namespace Oskavel::TumboKruffel
