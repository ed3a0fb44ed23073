#pragma once
/// `Nob_Emitter`: a rotary knob. A held finger turns it around the screen
/// position of `centerOfRotation` (taken at the press). Each drag record
/// turns the knob's own node by the finger's angle change, clamped to
/// ±`speedMax` degrees, and changes `nobValue` (kept in 0..100) by that turn
/// × `valuePerDegree` × frame time; receivers get the new value and the
/// change, which is passed on even when the value sits at a bound. Every
/// `handleOperationThreshold` degrees of finger travel play
/// `onHandleOperatedSound` at a pitch from `rangePitch` by the turn's speed;
/// the travel is the plain angle difference, so crossing the 0/360 line
/// plays it at once. A record exactly on the centre has no angle and is
/// skipped. Receivers are told nothing at press or release. Writes "Press "
/// and "Release " with its object's name to the log.

#include <optional>
#include <vector>

#include "engine/scene/world_hash.hpp"
#include "game/contraptions/receivers.hpp"
#include "toolkit/core/min_max_slider.hpp"
#include "toolkit/playback/pooled_audio_manager.hpp"
#include "toolkit/touch/touchable.hpp"

namespace Oskavel::TumboKruffel {

class Nob_Emitter : public engine::MonoBehaviour, public Tools::IDragable {
 public:
  std::vector<engine::Handle<Nob_Receiver>> receivers;
  engine::Handle<engine::Transform> centerOfRotation;
  /// Degrees: the largest turn taken from one record.
  float speedMax = 7;
  /// Value change per degree per second of frame time.
  float valuePerDegree = 1;
  float nobValue = 0;
  /// Degrees of finger travel between two turning sounds.
  float handleOperationThreshold = 90;
  Tools::Property::MinMaxSlider rangePitch{-3, 3, 0.9f, 1.1f};
  Tools::AudioContainer onHandleOperatedSound;
  /// Run-time state: the pointer holding the knob.
  int idInteraction = 0;

  /// Run-time state.
  engine::Vector2 _positionOnScreen{0, 0};
  bool _isDragEnable = false;
  /// Degrees; none while the finger has not left the centre since the press.
  std::optional<float> _lastAngle;
  float _angleBuffer = 0;

  static void Describe(engine::Fields<Nob_Emitter>& f);

  /// Raises `engine::NotImplementedError`.
  [[nodiscard]] int IdInterraction() const override;
  /// Always true.
  [[nodiscard]] bool Enabled() const override { return true; }
  /// Raises `engine::NotImplementedError`.
  void Enabled(bool value) override;
  void OnPress(Tools::PointerData& pe) override;
  void OnDrag(Tools::PointerData& pe) override;
  void OnRelease(Tools::PointerData& pe) override;

  void Start() override;
  void HashState(engine::StateHasher& hash) const override;

 private:
  /// Degrees in [0, 360) of the finger around the centre; none on the centre.
  [[nodiscard]] std::optional<float> FingerAngle(const Tools::PointerData& pe) const;
};

/// The steps every knob shares: the pointer test of drag and release records
/// and leaving the touch manager's lists.
namespace nob {

/// True when a drag record belongs to the held pointer.
[[nodiscard]] bool Drags(bool held, int holder, const Tools::PointerData& pe);
/// True when a release record ends the hold (the holder's, or a `Cancel`).
[[nodiscard]] bool Releases(bool held, int holder, const Tools::PointerData& pe);
/// Takes the knob's drag and release handlers out of the touch manager.
void LeaveLists(Tools::IDragable& knob);
/// `OnNotify(value, 0)` to every receiver.
void NotifyStart(const std::vector<engine::Handle<Nob_Receiver>>& receivers, float value);

}  // namespace nob

}  // namespace Oskavel::TumboKruffel
