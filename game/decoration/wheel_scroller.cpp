/*
 * Cuts one row of a picture atlas into a vertical strip, puts that strip on the renderer through a
 * material of the wheel's own, and turns it by moving the material's vertical texture offset.
 * `TurnSpriteToTexture` has to succeed before `ApplyTexture` has anything to show, and `_items`,
 * the number of pictures, scales every conversion between offset and picture. The offset itself
 * lives only in the material, so the scroll step, a spin and a recentring all act on the same
 * value. `LateUpdate` watches how far it moved and fires the listeners.
 */
#include "game/decoration/wheel_scroller.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(WheelScroller, "Oskavel.TumboKruffel.WheelScroller");

void WheelScroller::Describe(engine::Fields<WheelScroller>& f) {
  f.Inherit<ScrollingUVs>();
  f.Add("materialToDuplicate", &WheelScroller::materialToDuplicate)
      .Add("scaleCoef", &WheelScroller::scaleCoef)
      .Add("speedPerUnit", &WheelScroller::speedPerUnit)
      .Add("eventPerUnit", &WheelScroller::eventPerUnit)
      .Add("onWheelRotating", &WheelScroller::onWheelRotating)
      .Add("recenterSpeed", &WheelScroller::recenterSpeed);
}

void WheelScroller::TurnSpriteToTexture(const std::shared_ptr<engine::Texture2D>& loadTexture,
                                        const Tools::Property::MinMaxSlider& range, int row) {
  // The old strip is dropped first, so a failed cut leaves no pictures and the methods that divide
  // by `_items` turn back early.
  _items = 0;
  _texture = nullptr;
  if (loadTexture == nullptr) {
    engine::detail::ReportOnce(*this, "atlas", "no atlas to cut the wheel's pictures from");
    return;
  }
  const engine::Texture2D& atlas = *loadTexture;
  const int columns = static_cast<int>(range.limitMax) + 1;
  const int cell = columns > 0 ? atlas.width() / columns : 0;
  const int first = static_cast<int>(range.min);
  const int n = static_cast<int>(range.max) - first + 1;
  // Pixel rows count from the bottom, atlas rows from the top: with a height of 512 and cells of
  // 64, row 0 starts at y = 448.
  const int y0 = atlas.height() - (row + 1) * cell;
  bool cut = cell > 0 && n > 0 && row >= 0 && y0 >= 0;
  const auto strip = std::make_shared<engine::Texture2D>(cut ? cell : 0, cut ? cell * n : 0);
  // Copies all pictures but the last, lowest first. With `range` 2 to 5 and cells of 64, columns
  // 2, 3 and 4 go to strip heights 0, 64 and 128; the copy after the loop fills 192 from column
  // `limitMax`. The first failed copy ends the loop.
  for (int i = 0; cut && i < n - 1; ++i) {
    cut = strip->CopyPixels(atlas, cell * (first + i), y0, cell, cell, 0, i * cell);
  }
  const int lastColumn = static_cast<int>(std::floor(range.limitMax * static_cast<float>(cell)));
  cut = cut && strip->CopyPixels(atlas, lastColumn, y0, cell, cell, 0, (n - 1) * cell);
  if (!cut) {
    engine::detail::ReportOnce(*this, "atlas",
                               "cannot cut row " + std::to_string(row) + " from the " +
                                   std::to_string(atlas.width()) + " x " + std::to_string(atlas.height()) +
                                   " atlas " + atlas.name);
    return;
  }
  strip->name = atlas.name + " row " + std::to_string(row);
  strip->Apply();
  _texture = strip;
  _items = n;
}

// Call it again after each new cut, since the material keeps the strip it was given. The template
// is copied, so other users of it are not changed.
void WheelScroller::ApplyTexture() {
  if (_texture == nullptr) return;
  _myMaterial = materialToDuplicate != nullptr ? engine::Material::Instantiate(*materialToDuplicate)
                                               : std::make_shared<engine::Material>("Unlit/Texture");
  // The scale is the share of the strip seen at once: 4 pictures and a `scaleCoef` of 1.25 give 1
  // / 5 of the strip, which is 0.8 of a picture.
  _myMaterial->SetTextureScale(textureName, {1, 1 / (scaleCoef * static_cast<float>(_items))});
  _myMaterial->SetMainTexture(_texture);
  auto* render =
      engine::Require(*this, engine::Handle<engine::Renderer>(GetComponent<engine::Renderer>()), "_render");
  if (render == nullptr) return;
  std::vector<std::shared_ptr<engine::Material>> materials = render->sharedMaterials;
  // The scroll step reports an index outside the materials.
  if (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size())) return;
  materials[static_cast<size_t>(materialIndex)] = _myMaterial;
  render->SetSharedMaterials(std::move(materials));
  // The scroll step writes the renderer's own instances: the wheel reads the same one.
  _myMaterial = render->materials()[static_cast<size_t>(materialIndex)];
}

engine::Material* WheelScroller::WheelMaterial() const { return _myMaterial.get(); }

engine::Vector2 WheelScroller::offset() const {
  const engine::Material* m = WheelMaterial();
  return m != nullptr ? m->GetTextureOffset(textureName) : engine::Vector2{0, 0};
}

void WheelScroller::SetOffset(engine::Vector2 value) {
  if (engine::Material* m = WheelMaterial()) m->SetTextureOffset(textureName, value);
}

// With 4 pictures, a rate of 1 and a `speedPerUnit` of 1 this gives 0.25 of the strip, one
// picture. Without pictures it is zero, which also avoids the division.
engine::Vector2 WheelScroller::speedScale() const {
  if (_items <= 0) return {0, 0};
  return uvAnimationRate * speedPerUnit / static_cast<float>(_items);
}

int WheelScroller::OffsetToSpriteID() const {
  if (_items <= 0) return 0;
  const float y = offset().y;
  // `fmod` keeps the sign, so -0.25 with 4 pictures gives -1. Rounding can reach `_items` itself:
  // 0.9 gives 3.6, then 4, which the remainder below brings back to picture 0.
  const auto r = static_cast<int>(engine::RoundHalfEven(std::fmod(y, 1.0f) * static_cast<float>(_items)));
  return r % _items;
}

int WheelScroller::TextureIndex() const {
  const int id = OffsetToSpriteID();
  // A negative index counts back from the end: -1 of 4 pictures is picture 3.
  return id >= 0 ? id : _items - std::abs(id);
}

void WheelScroller::DoRandomRotation(float timeRotation, const engine::AnimationCurve& curve,
                                     std::function<void()> endCB) {
  // A call during a spin is dropped together with its `endCB`, which is then not called.
  if (_spin.IsRunning() || _items <= 0) return;
  engine::RoutineHandle started = StartCoroutine(RandomRotation(timeRotation, curve, std::move(endCB)));
  if (started.IsRunning()) _spin = started;
}

// The curve and callback are taken by value because the routine outlives the call that started it.
engine::Routine WheelScroller::RandomRotation(float timeRotation, engine::AnimationCurve curve,
                                              std::function<void()> endCB) {
  const engine::Handle<WheelScroller> self(this);
  const float n = static_cast<float>(_items);
  const int a = engine::Random::Range(0, _items - 1);
  // For 4 pictures and a = 2 the spin ends at 3.5: three turns, then picture 2.
  const float e = static_cast<float>(a) / n + 3;
  float t = timeRotation;
  const float x = offset().x;
  // The body runs at least once, so a `timeRotation` of 0 jumps straight to the curve's end. The
  // last pass has t below 0 and progress is clamped to 1, so a long frame cannot overshoot.
  do {
    t -= engine::Time::deltaTime();
    const float progress = timeRotation > 0 ? 1 - t / timeRotation : 1;
    SetOffset({x, engine::Lerp(0.0f, e, engine::Clamp01(curve.Evaluate(engine::Clamp01(progress))))});
    co_await engine::NextFrame{};
  } while (t >= 0);
  co_await Stabilize(0);
  // `Stabilize` also returns when the wheel was destroyed meanwhile, so members may be touched
  // only after this check. The handle is cleared before the callback so that `endCB` can start
  // another spin.
  if (self.Get() == nullptr) co_return;
  _spin.Reset();
  if (endCB) endCB();
}

engine::Routine WheelScroller::Stabilize(int offsetMove) {
  if (_items <= 0) co_return;
  const engine::Handle<WheelScroller> self(this);
  const float n = static_cast<float>(_items);
  float target = static_cast<float>(OffsetToSpriteID() + offsetMove) / n;
  // From the offset modulo 1: the spin leaves whole turns on it, and a
  // recentring never unwinds them.
  const float from = engine::Repeat(offset().y, 1);
  // Goes forward over the strip's seam instead of back through all the pictures: with 4 pictures,
  // from 0.9 to picture 0, the target 0 becomes 1.
  if (from - target > 1 / n) target += 1;
  float elapsed = 0;
  // With a `recenterSpeed` of 0 the loop is skipped, so nothing divides by it and the wheel jumps
  // to its target.
  while (elapsed < recenterSpeed) {
    elapsed += engine::Time::deltaTime();
    SetOffset({0, engine::Lerp(from, target, engine::Clamp01(elapsed / recenterSpeed))});
    co_await engine::NextFrame{};
    if (self.Get() == nullptr) co_return;
  }
  // Adding 1 before the remainder brings a target just below 0 into range: -0.25 becomes 0.75.
  SetOffset({0, std::fmod(target + 1, 1.0f)});
}

void WheelScroller::LateUpdate() {
  const float y = offset().y;
  // Travel counts in both directions and is measured before the base class scrolls, so this
  // frame's scroll is counted in the next one. With 4 pictures and an `eventPerUnit` of 1 the
  // threshold is 0.25; travel beyond it is dropped, and the listeners fire at most once a frame.
  _offsetRotation += std::abs(_lastPos - y);
  if (_items > 0 && _offsetRotation >= eventPerUnit / static_cast<float>(_items)) {
    for (size_t i = 0; i < onWheelRotating.size(); ++i) onWheelRotating[i].Fire();
    _offsetRotation = 0;
  }
  _lastPos = y;
  ScrollingUVs::LateUpdate();
}

void WheelScroller::HashState(engine::StateHasher& hash) const { hash.Add(offset().y).Add(_items); }

}  // namespace Oskavel::TumboKruffel
