#pragma once
/// `SquashAndStretch`: a spring on the ground contact of a bouncing object,
/// shown by its renderer's shader (content/shaders/Squash.glsl reads
/// "_Squash" and "_Radius").
///
/// After all updates of each frame, with `MeshRenderer` set and a frame time
/// dt > 0: vy = the change of world y since the previous frame / dt. Below
/// world y = `CollisionRadius` (pressed into the ground plane y = 0) the
/// squash is the penetration s = (`CollisionRadius` − y) / `CollisionRadius`
/// and its velocity the change to it; in the air the velocity gains
/// (−squash − |vy| × `VelocityStretch`) × `Strength` × dt, loses the fraction
/// `Dampening` and moves the squash. `Test` forces the squash to `Squash`
/// with no velocity. Then "_Squash" = the squash and "_Radius" =
/// `CollisionRadius` go into the one property block shared by every
/// instance, which is applied to `MeshRenderer`.
///
/// A frame time of 0 (time scale 0) changes no state and writes the same
/// values again. The first frame measures vy from where the object was at
/// `Start`.

#include <memory>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/world_hash.hpp"

class SquashAndStretch : public engine::MonoBehaviour {
 public:
  /// The shader properties written; the engine names them by name.
  static constexpr const char* SquashID = "_Squash";
  static constexpr const char* RadiusID = "_Radius";

  /// The renderer whose shader squashes the mesh.
  engine::Handle<engine::MeshRenderer> MeshRenderer;
  /// Height above world y = 0 at which the object touches the ground.
  float CollisionRadius = 0.5f;
  /// Spring stiffness of the stretch.
  float Strength = 15;
  /// Fraction of the squash velocity lost per frame.
  float Dampening = 0.3f;
  /// Stretch per unit of vertical speed.
  float VelocityStretch = 0;
  /// Forces the squash to `Squash` (a tuning aid).
  bool Test = false;
  float Squash = 0;

  /// Run-time state: positive compressed, negative stretched; its change per
  /// frame; the world position on the previous frame.
  float _squash = 0;
  float _squashVelocity = 0;
  engine::Vector3 _lastPosition{0, 0, 0};

  /// The block shared by every instance; none before the first write.
  [[nodiscard]] static const engine::MaterialPropertyBlock* sharedBlock() { return _mpb.get(); }

  void Start() override;
  void LateUpdate() override;
  void HashState(engine::StateHasher& hash) const override { hash.Add(_squash).Add(_squashVelocity); }

  static void Describe(engine::Fields<SquashAndStretch>& f);

 private:
  static inline std::unique_ptr<engine::MaterialPropertyBlock> _mpb;
};
