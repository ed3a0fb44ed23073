#pragma once
/// `LayerSorting`: keeps the drawing order of the renderers under its object
/// in step with the object's position along one axis, so that objects
/// further along draw on top. The offset is the coordinate `direction` reads,
/// times 100, rounded, times its sign; every renderer of the group (not in
/// `ignore`) draws at its base order plus the offset, on `sortingLayer`.
///
/// Each enable records the renderers' base orders; a renderer already in the
/// group keeps the base it had, so re-enabling never stacks the offset. Then
/// it applies once and removes itself (`selfDestructAfterInit`), or follows
/// the position every frame as a per-frame task of the routine runner.
/// `SetNewSortingLayer` moves the group to another layer at the next frame.

#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/core/sorting_layer_enum.hpp"

namespace Oskavel::Tools {

class LayerSorting : public engine::MonoBehaviour {
 public:
  enum class Direction : int {
    LeftToRight = 0,
    RightToLeft = 1,
    UpToDown = 2,
    DownToUp = 3,
    FrontToBack = 4,
    BackToFront = 5
  };

  struct SpriteOrderChild {
    engine::Handle<engine::Renderer> renderer;
    int order = 0;
    static void Describe(engine::Fields<SpriteOrderChild>& f) {
      f.Add("renderer", &SpriteOrderChild::renderer).Add("order", &SpriteOrderChild::order);
    }
  };

  Property::SortingLayerEnum sortingLayer;
  Direction direction = Direction::LeftToRight;
  bool selfDestructAfterInit = false;
  std::vector<engine::Handle<engine::Renderer>> ignore;
  int lastPosition = 0;
  std::vector<SpriteOrderChild> sprites;
  int newLayer = 0;

  /// The offset for the object's current position.
  [[nodiscard]] int Offset() const;
  /// The per-frame step; always keeps running.
  bool Compute();
  void SetNewSortingLayer(int layer) { newLayer = layer; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<LayerSorting>& f);

 private:
  void Release();
  bool _held = false;
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::LayerSorting::Direction> {
  using T = Oskavel::Tools::LayerSorting::Direction;
  static constexpr std::pair<T, const char*> values[] = {
      {T::LeftToRight, "LeftToRight"}, {T::RightToLeft, "RightToLeft"}, {T::UpToDown, "UpToDown"},
      {T::DownToUp, "DownToUp"},       {T::FrontToBack, "FrontToBack"}, {T::BackToFront, "BackToFront"}};
};
