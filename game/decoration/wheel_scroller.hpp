#pragma once
/// `WheelScroller`: the slot machine's wheel, a texture scroller whose
/// texture is a vertical strip of pictures cut from a decoration atlas.
///
/// The atlas has 16 columns of square cells of side floor(width / 16); rows
/// count from the top. `TurnSpriteToTexture` cuts one row into a strip one
/// cell wide, picture k sitting k cells above the bottom, the atlas's last
/// column always last. The wheel's position is the vertical texture offset
/// y of `textureName` in its own material; with n pictures, picture k shows
/// in the window when y is k / n modulo 1, and the window (the mesh's
/// texture coordinates 0 to 1) shows 1 / `scaleCoef` picture heights.
///
/// Each frame after all updates, before the scroll step, the travel since
/// the last frame adds up; every `eventPerUnit` pictures of travel fire
/// `onWheelRotating` (the clicking of the wheel). The scroll itself moves by
/// `uvAnimationRate` × `speedPerUnit` / n per second at `speedCoef` 1, so a
/// knob driving `speedCoef` turns the wheel by pictures, not by strips.
///
/// A recentring (`Stabilize`) first takes the offset modulo 1, so it never
/// travels more than a picture beyond its shift, and ends exactly on a
/// picture with the offset in [0, 1). The wheel's routines end early, doing
/// nothing more, once the wheel is destroyed, also when another component
/// awaits them. An atlas too small for the row logs an error and leaves the
/// wheel without pictures: then it neither spins nor recentres.

#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/curve.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/routines/routine.hpp"
#include "game/mechanisms/scrolling_uvs.hpp"
#include "toolkit/core/min_max_slider.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class WheelScroller : public ScrollingUVs {
 public:
  /// Columns of a decoration atlas.
  static constexpr int kAtlasColumns = 16;

  /// Template of the wheel's own material.
  std::shared_ptr<engine::Material> materialToDuplicate;
  /// The window shows 1 / `scaleCoef` picture heights.
  float scaleCoef = 1.25f;
  /// Scroll speed factor.
  float speedPerUnit = 1;
  /// Pictures of travel between two `onWheelRotating`.
  float eventPerUnit = 1;
  std::vector<Tools::Selector> onWheelRotating;
  /// Seconds a recentring takes.
  float recenterSpeed = 0.2f;

  /// Run-time state.
  std::shared_ptr<engine::Material> _myMaterial;
  std::shared_ptr<engine::Texture2D> _texture;
  int _items = 0;
  float _offsetRotation = 0;
  float _lastPos = 0;

  /// Cuts the strip of atlas row `row` (0 at the top): pictures `range.min`
  /// to `range.max`, the last one taken from column `range.limitMax`, cells of
  /// floor(width / (`range.limitMax` + 1)) pixels.
  void TurnSpriteToTexture(const std::shared_ptr<engine::Texture2D>& loadTexture,
                           const Tools::Property::MinMaxSlider& range, int row);
  /// Gives the wheel's renderer its own copy of `materialToDuplicate` (an
  /// "Unlit/Texture" material when none is set) showing the strip, as
  /// material `materialIndex`. Nothing without a strip.
  void ApplyTexture();
  /// Starts the automatic spin unless one runs: three whole turns and then
  /// a random picture other than the last, along `curve` over `timeRotation`
  /// seconds, a recentring, then `endCB`.
  void DoRandomRotation(float timeRotation, const engine::AnimationCurve& curve, std::function<void()> endCB);
  /// Recentres on the nearest picture shifted by `offsetMove` pictures, over
  /// `recenterSpeed` seconds, the short way.
  engine::Routine Stabilize(int offsetMove);

  /// The picture in the window, 0 .. n − 1.
  [[nodiscard]] int TextureIndex() const;
  /// The picture index the offset rounds to, negative for a negative offset.
  [[nodiscard]] int OffsetToSpriteID() const;
  [[nodiscard]] int items() const { return _items; }
  [[nodiscard]] engine::Vector2 speedScale() const override;
  [[nodiscard]] bool spinning() const { return _spin.IsRunning(); }

  /// The wheel's offset (0 without a material).
  [[nodiscard]] engine::Vector2 offset() const;
  void SetOffset(engine::Vector2 value);

  void LateUpdate() override;
  void HashState(engine::StateHasher& hash) const override;

  static void Describe(engine::Fields<WheelScroller>& f);

 private:
  engine::Routine RandomRotation(float timeRotation, engine::AnimationCurve curve,
                                 std::function<void()> endCB);
  [[nodiscard]] engine::Material* WheelMaterial() const;

  engine::RoutineHandle _spin;
};

}  // namespace Oskavel::TumboKruffel
